// Counts heap allocations made by the benchmark process, so that a benchmark can report how many
// one operation makes.
#pragma once

#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}  // namespace bench

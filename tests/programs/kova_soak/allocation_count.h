// Counts the heap allocations the program makes while `counting` is set.
#pragma once

namespace soak_count {

extern bool counting;
extern unsigned long long allocations;

}  // namespace soak_count

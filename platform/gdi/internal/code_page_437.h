// Code page 437 as Unicode code points, indexed by byte.
#pragma once

#include <cstdint>

namespace platform::gdi {
extern const uint16_t kCodePage437[256];
}  // namespace platform::gdi

// Byte counts of drives in 64 bits, as both surveys take them from DOS's 32-bit answers. Real
// drives stay far below 2^64; a machine that answers more stops at the largest count, and a size
// taken off a smaller one stops at 0, instead of wrapping to a plainly wrong figure.
#pragma once

#include <cstdint>
#include <limits>

inline constexpr uint64_t kMaxBytes = std::numeric_limits<uint64_t>::max();

// The product of three fields of a free-space answer (clusters, sectors per cluster, bytes per
// sector, in any order).
inline uint64_t MultiplyBytes(uint32_t a, uint32_t b, uint32_t c) {
  uint64_t product = 0;
  if (__builtin_mul_overflow(uint64_t{a}, uint64_t{b}, &product) ||
      __builtin_mul_overflow(product, uint64_t{c}, &product)) {
    return kMaxBytes;
  }
  return product;
}

inline uint64_t AddBytes(uint64_t a, uint64_t b) {
  return b > kMaxBytes - a ? kMaxBytes : a + b;
}

inline uint64_t SubtractBytes(uint64_t from, uint64_t bytes) {
  return bytes > from ? 0 : from - bytes;
}

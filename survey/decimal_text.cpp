/*
 * Converts between decimal text and 32-bit integers, clamping on reading and truncating on
 * writing.
 */
#include "survey/decimal_text.h"

#include <cstdio>
#include <limits>

int32_t DecimalTextToInt(const char* text) {
  const char* c = text;
  while (*c == ' ' || *c == '\t') ++c;
  bool negative = false;
  if (*c == '+' || *c == '-') {
    negative = *c == '-';
    ++c;
  }
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t value = 0;
  for (; *c >= '0' && *c <= '9'; ++c) {
    // Past the limit, digits are consumed but not added, so the value stays at most 21474836479
    // and cannot overflow 64 bits.
    if (value < kLimit)
      value = value * 10 + (*c - '0');
  }
  if (negative)
    value = -value;
  if (value > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

void IntToDecimalText(int32_t value, char* buffer, int size) {
  // With a size of 0 or less the buffer stays untouched, without even a terminator.
  if (size > 0)
    std::snprintf(buffer, static_cast<std::size_t>(size), "%d", static_cast<int>(value));
}

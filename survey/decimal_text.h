// Numbers that the user sets live as short decimal texts and are read where they are used.
#pragma once

#include <cstdint>

// The ordinary decimal text-to-integer rule: leading blanks and tabs skipped, an optional `+` or
// `-`, then digits up to the first non-digit; no digits give 0. A value beyond the 32-bit range
// stops at its nearest end instead of wrapping.
int32_t DecimalTextToInt(const char* text);
// Writes `value` as decimal text into `buffer` of `size` bytes (the terminator included), cut to
// fit: the normalised form in which texts typed by the user are stored.
void IntToDecimalText(int32_t value, char* buffer, int size);

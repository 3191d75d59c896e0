// The trace of what a person would see: with OVAMETRIC_TRACE=FILE every event is appended to FILE
// as one line, its fields separated by one tab (docs/trace.md). Costs one test of a flag when the
// variable is unset.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace platform::trace {

// True when OVAMETRIC_TRACE names a file that could be opened for appending.
bool Enabled();

// Appends one line made of `fields` joined by tabs, in one write, so lines of several processes
// never interleave. Allocates nothing; a line longer than 4 KiB is cut there.
void Line(std::initializer_list<std::string_view> fields);

// Field helpers writing into a caller's buffer: a decimal number, and a number as `digits`
// upper-case hexadecimal digits.
struct Field {
  char text[24];
  int length = 0;
  operator std::string_view() const { return {text, static_cast<std::size_t>(length)}; }
};
Field Decimal(std::int64_t value);
Field Hex(std::uint32_t value, int digits);

// Forgets the opened file so that the next Enabled() reads the variable again (tests).
void ResetForTest();

}  // namespace platform::trace

// Code page 437, the character set of the DOS text screen, and its glyphs in Unicode.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The Unicode code point of a code page 437 byte. Bytes below 80h are ASCII and stand for
// themselves, control characters included, since they steer the terminal (line ends, carriage
// returns, the bell) as they steered the DOS console.
char32_t Cp437ToUnicode(uint8_t byte);
// The Unicode code point of the glyph the DOS screen shows for a byte, control bytes included
// (01h a smiling face, 7Fh a house); 00h stays 0. The OEM fonts draw these.
char32_t Cp437Glyph(uint8_t byte);

// Writes the UTF-8 form of a code page 437 byte into `out` (room for 3 bytes) and returns how many
// bytes it took.
size_t Cp437ToUtf8(uint8_t byte, char (&out)[3]);

}  // namespace platform

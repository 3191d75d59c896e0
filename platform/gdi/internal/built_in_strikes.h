// The bitmap strikes built into the program. tools/font_tables renders them at build time from the
// font packages into one generated source, so that the program draws the same text on a machine
// without any font installed and loads a strike without opening or inflating a file.
#pragma once

#include <cstdint>

namespace platform::gdi {

struct BuiltInGlyph {
  int16_t advance;
  int16_t left;
  int16_t top;
  uint16_t width;
  uint16_t rows;
  uint32_t bit;  // the image's first bit in BuiltInStrike::bits: row by row, high bit first
};

// The faces in the order of their sets.
enum BuiltInFace { kHelvRegularFace, kHelvBoldFace, kTerminalRegularFace, kTerminalBoldFace };

struct BuiltInStrike {
  const char* file;  // the font file it was rendered from
  BuiltInFace face;
  int pixelSize;
  int ascent;
  int descent;
  const BuiltInGlyph* glyphs;  // 256, indexed by the byte of the text
  const uint8_t* bits;
};

extern const BuiltInStrike kBuiltInStrikes[];
extern const int kBuiltInStrikeCount;

}  // namespace platform::gdi

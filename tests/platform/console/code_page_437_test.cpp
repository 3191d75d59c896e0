// Code page 437 in Unicode and UTF-8, checked byte by byte against the C library's own
// conversion table.
#include "platform/console/code_page_437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

namespace {

TEST(CodePage437, EveryByteBecomesTheGlyphTheCLibraryKnows) {
  iconv_t convert = iconv_open("UTF-8", "CP437");
  ASSERT_NE(convert, reinterpret_cast<iconv_t>(-1)) << "no CP437 conversion in the C library";
  for (int byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    char expected[8] = {};
    char* inPointer = &in;
    size_t inLeft = 1;
    char* outPointer = expected;
    size_t outLeft = sizeof expected;
    ASSERT_NE(iconv(convert, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<size_t>(-1))
        << byte;
    char utf8[3];
    const size_t length = platform::Cp437ToUtf8(static_cast<uint8_t>(byte), utf8);
    EXPECT_EQ(std::string(utf8, length), std::string(expected, sizeof expected - outLeft))
        << "byte " << byte;
  }
  iconv_close(convert);
}

TEST(CodePage437, RulesAreBoxDrawingLines) {
  EXPECT_EQ(platform::Cp437ToUnicode(0xC4), U'\u2500');  // single horizontal line
  EXPECT_EQ(platform::Cp437ToUnicode(0xCD), U'\u2550');  // double horizontal line
  EXPECT_EQ(platform::Cp437ToUnicode('\n'), U'\n');
}

// The screen's glyphs: the same as the console's characters from 20h on, except 7Fh; pictures
// where the console passes control bytes on.
TEST(CodePage437, GlyphsOfTheScreenShowTheControlBytesAsPictures) {
  const struct {
    uint8_t byte;
    char32_t glyph;
  } cases[] = {{0x00, 0},    {0x01, U'\u263A'}, {0x0A, U'\u25D9'}, {0x1F, U'\u25BC'},
               {0x20, U' '}, {'A', U'A'},       {0x7F, U'\u2302'}, {0xC4, U'\u2500'}};
  for (const auto& c : cases) EXPECT_EQ(platform::Cp437Glyph(c.byte), c.glyph) << int{c.byte};
  for (int byte = 0x80; byte < 0x100; ++byte)
    EXPECT_EQ(platform::Cp437Glyph(static_cast<uint8_t>(byte)),
              platform::Cp437ToUnicode(static_cast<uint8_t>(byte)))
        << byte;
}

}  // namespace

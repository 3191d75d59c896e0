// Code page 437 in Unicode and UTF-8, checked byte by byte against the C library's own
// conversion table.
#include "platform/dos/code_page_437.h"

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

}  // namespace

// StretchBlt up and down, the stretch modes, mirroring, and copies between mapping modes.
#include <gtest/gtest.h>

#include "tests/support/tiny_canvas.h"

namespace {

using platform::gdi::Pixel;
using test_support::TinyCanvas;
using Rows = std::vector<std::string>;

constexpr Pixel kRed = 0xFF0000;
constexpr Pixel kBlue = 0x0000FF;
constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kGreen = 0x00BF00;

// A memory context holding a bitmap of the given pixels, one row after the other.
struct Source {
  HBITMAP bitmap;
  HDC dc;
  HGDIOBJ old;
  Source(int width, int height, const std::vector<Pixel>& pixels) {
    bitmap = CreateBitmap(width, height, 1, 32, pixels.data());
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  ~Source() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

TEST(StretchBlt, EnlargesEveryPixelIntoABlock) {
  Source source(2, 2, {kRed, kGreen, kBlue, kWhite});
  TinyCanvas canvas(6, 5);
  EXPECT_TRUE(StretchBlt(canvas.dc, 1, 1, 4, 4, source.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(canvas.Map(), (Rows{"......", ".rrGG.", ".rrGG.", ".bbWW.", ".bbWW."}));
}

TEST(StretchBlt, StretchesEachDirectionOnItsOwnSampledAtCentres) {
  Source source(3, 1, {kRed, kGreen, kBlue});
  TinyCanvas canvas(5, 2);
  StretchBlt(canvas.dc, 0, 0, 5, 2, source.dc, 0, 0, 3, 1, SRCCOPY);
  EXPECT_EQ(canvas.Map(), (Rows{"rrGbb", "rrGbb"}));
}

TEST(StretchBlt, ShrinksByMergingWithTheStretchMode) {
  const std::vector<Pixel> row = {kRed, kGreen | 0x004000, kBlue,
                                  kWhite};  // red, lime, blue, white
  struct Case {
    int mode;
    Rows expected;
  };
  test_support::Legend legend = test_support::StandardLegend();
  legend.push_back({'Y', 0xFFFF00});
  legend.push_back({'L', 0x00FF00});
  const Case cases[] = {
      {BLACKONWHITE, {"#b"}},  // red and lime give black, blue and white blue
      {WHITEONBLACK, {"YW"}},  // or'ed: yellow, white
      {COLORONCOLOR, {"rb"}},  // the first of each pair
  };
  for (const Case& c : cases) {
    Source source(4, 1, row);
    TinyCanvas canvas(2, 1);
    EXPECT_EQ(GetStretchBltMode(canvas.dc), BLACKONWHITE);
    SetStretchBltMode(canvas.dc, c.mode);
    StretchBlt(canvas.dc, 0, 0, 2, 1, source.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(test_support::PixelMap(canvas.surface, legend), c.expected) << "mode " << c.mode;
  }
}

TEST(StretchBlt, SpreadsTheDroppedColumnsOfASmallShrink) {
  // 23 columns onto 22, as the table view draws the pictures: only the two middle columns merge,
  // so the edges of the picture survive.
  std::vector<Pixel> row(23, kWhite);
  row[0] = kRed;
  row[22] = kBlue;
  row[11] = kGreen;
  Source source(23, 1, row);
  TinyCanvas canvas(22, 1);
  SetStretchBltMode(canvas.dc, COLORONCOLOR);
  StretchBlt(canvas.dc, 0, 0, 22, 1, source.dc, 0, 0, 23, 1, SRCCOPY);
  EXPECT_EQ(canvas.Map(), (Rows{"rWWWWWWWWWWGWWWWWWWWWb"}));
}

TEST(StretchBlt, MirrorsWhenTheExtentsDisagree) {
  Source source(3, 1, {kRed, kGreen, kBlue});
  TinyCanvas canvas(5, 1);
  StretchBlt(canvas.dc, 4, 0, -3, 1, source.dc, 0, 0, 3, 1, SRCCOPY);
  EXPECT_EQ(canvas.Map(), (Rows{".bGr."}));
}

TEST(StretchBlt, IsClippedAndLeavesPixelsOutsideTheSourceAlone) {
  Source source(2, 1, {kRed, kBlue});
  platform::gdi::Region update(RECT{0, 0, 3, 1});
  TinyCanvas canvas(5, 1, &update);
  // The source rectangle reaches one pixel past the bitmap on the left.
  StretchBlt(canvas.dc, 0, 0, 5, 1, source.dc, -1, 0, 3, 1, SRCCOPY);
  EXPECT_EQ(canvas.Map(), (Rows{"..r.."}));
}

TEST(StretchBlt, TakesTheDestinationThroughItsMapping) {
  Source source(2, 1, {kRed, kBlue});
  TinyCanvas canvas(10, 3);
  SetMapMode(canvas.dc, MM_ANISOTROPIC);
  SetWindowExtEx(canvas.dc, 10, 3, nullptr);
  SetViewportExtEx(canvas.dc, 5, 3, nullptr);  // half as wide
  SetViewportOrgEx(canvas.dc, 5, 0, nullptr);
  StretchBlt(canvas.dc, -8, 1, 8, 1, source.dc, 0, 0, 2, 1, SRCCOPY);  // device 1..5
  EXPECT_EQ(canvas.Map(), (Rows{"..........", ".rrbb.....", ".........."}));
}

TEST(BitBlt, CopiesAtTheSameSize) {
  Source source(3, 2, {kRed, kGreen, kBlue, kWhite, kRed, kGreen});
  TinyCanvas canvas(4, 3);
  BitBlt(canvas.dc, 1, 1, 2, 2, source.dc, 1, 0, SRCCOPY);
  EXPECT_EQ(canvas.Map(), (Rows{"....", ".Gb.", ".rG."}));
}

TEST(StretchBlt, RefusesBadContextsAndOtherRasterOperations) {
  Source source(1, 1, {kRed});
  TinyCanvas canvas(1, 1);
  EXPECT_FALSE(StretchBlt(canvas.dc, 0, 0, 1, 1, nullptr, 0, 0, 1, 1, SRCCOPY));
  EXPECT_FALSE(StretchBlt(canvas.dc, 0, 0, 1, 1, source.dc, 0, 0, 1, 1, 0x00EE0086));
  EXPECT_EQ(canvas.Map(), (Rows{"."}));
}

}  // namespace

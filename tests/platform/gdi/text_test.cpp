// Text: opaque rectangles, cell boxes and alignment, metrics and extents of the faces, and text
// under the chart's anisotropic mapping.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/tiny_canvas.h"

namespace {

using platform::gdi::Pixel;
using platform::gdi::PixelFromColor;
using test_support::CountPixels;
using test_support::kSentinel;
using test_support::TinyCanvas;
using Rows = std::vector<std::string>;

// Neither the default black text nor the default white background, so pixels of this colour show
// that the background set by the test was used.
constexpr COLORREF kFace = RGB(192, 192, 192);

// A negative height asks for the height of the characters without the internal leading. At 96 dots
// per inch, 8 * 96 / 72 = 10.67, which MulDiv rounds to 11, so the font is asked for with -11.
HFONT CreateHelv8(HDC dc) {
  return CreateFont(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                    ANSI_CHARSET, 0, 0, 0, 0, "Helv");
}

// The bounding box of the pixels that are not the sentinel.
RECT Touched(const platform::gdi::Surface& s) {
  // Starts inside out so that the first touched pixel sets all four sides. If nothing was touched
  // it stays that way, with left and top at the surface's size and right and bottom at 0.
  RECT box = {s.width, s.height, 0, 0};
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      if (s.At(x, y) == kSentinel)
        continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      // Right and bottom lie one past the last touched pixel, as is usual for a RECT, so right -
      // left is the width.
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  return box;
}

// The fill takes the background colour, not a brush, and leaves out the right and bottom edges:
// columns 2 to 6 and rows 1 to 3.
TEST(ExtTextOut, OpaqueWithAnEmptyStringFillsTheRectangleOnly) {
  TinyCanvas canvas(8, 5);
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  const RECT r = {2, 1, 7, 4};
  EXPECT_TRUE(ExtTextOut(canvas.dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr));
  EXPECT_EQ(canvas.Map(), (Rows{"........", "..bbbbb.", "..bbbbb.", "..bbbbb.", "........"}));
}

// The extents halve every coordinate and the origin then adds 1 to x: x 0 and 8 become 1 and 5, y
// 2 and 6 become 1 and 3. The string is null here, with a count of 0, and the rectangle is still
// filled.
TEST(ExtTextOut, OpaqueRectangleFollowsTheMapping) {
  TinyCanvas canvas(8, 4);
  SetMapMode(canvas.dc, MM_ANISOTROPIC);
  SetWindowExtEx(canvas.dc, 10, 10, nullptr);
  SetViewportExtEx(canvas.dc, 5, 5, nullptr);
  SetViewportOrgEx(canvas.dc, 1, 0, nullptr);
  SetBkColor(canvas.dc, RGB(255, 0, 0));
  const RECT r = {0, 2, 8, 6};  // device 1..5 by 1..3
  ExtTextOut(canvas.dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  EXPECT_EQ(canvas.Map(), (Rows{"........", ".rrrr...", ".rrrr...", "........"}));
}

TEST(TextOut, FillsTheCellBoxInTheOpaqueModeAndNothingElse) {
  TinyCanvas canvas(60, 24);
  SetBkColor(canvas.dc, kFace);
  TextOut(canvas.dc, 5, 3, "Drive", 5);
  const RECT box = Touched(canvas.surface);
  // "Drive" is 37 pixels wide in the System face; the cell is tmHeight 16 high.
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 3);
  EXPECT_EQ(box.right, 42);
  EXPECT_EQ(box.bottom, 19);
  const int ink = CountPixels(canvas.surface, 0x000000);
  const int paper = CountPixels(canvas.surface, PixelFromColor(kFace));
  // The sum below would also hold for a box of plain background, so this makes sure that glyphs
  // were drawn.
  EXPECT_GT(ink, 40);
  EXPECT_EQ(ink + paper, 37 * 16);  // only text and background colours inside the box
}

TEST(TextOut, TransparentModeDrawsTheGlyphsAlone) {
  TinyCanvas canvas(60, 24);
  SetBkMode(canvas.dc, TRANSPARENT);
  SetTextColor(canvas.dc, RGB(255, 0, 0));
  TextOut(canvas.dc, 5, 3, "Drive", 5);
  const int ink = CountPixels(canvas.surface, 0xFF0000);
  EXPECT_GT(ink, 40);
  // Summed over the whole canvas: any pixel that is neither red nor untouched, such as one of
  // background colour, would make the total fall short of 60 * 24.
  EXPECT_EQ(ink + CountPixels(canvas.surface, kSentinel), 60 * 24);
}

TEST(SetTextAlign, PlacesTheCellBoxAroundTheReferencePoint) {
  struct Case {
    UINT align;
    RECT box;  // where the 37 x 16 cell of "Drive" lands for the point (50, 20)
  };
  // Right alignment starts the cell at 50 - 37 = 13, bottom alignment at 20 - 16 = 4, and the
  // baseline case at 20 - 13 = 7, so that the baseline falls on the point's y.
  const Case cases[] = {
      {TA_LEFT | TA_TOP, {50, 20, 87, 36}},
      {TA_RIGHT | TA_TOP, {13, 20, 50, 36}},
      {TA_CENTER | TA_TOP, {32, 20, 69, 36}},  // 50 - 37 / 2
      {TA_LEFT | TA_BOTTOM, {50, 4, 87, 20}},
      {TA_LEFT | TA_BASELINE, {50, 7, 87, 23}},  // ascent 13
  };
  for (const Case& c : cases) {
    // A new canvas for each case keeps the boxes from merging in Touched and lets the default
    // alignment be checked each time.
    TinyCanvas canvas(100, 40);
    SetBkColor(canvas.dc, kFace);
    EXPECT_EQ(SetTextAlign(canvas.dc, c.align), TA_LEFT | TA_TOP);
    TextOut(canvas.dc, 50, 20, "Drive", 5);
    const RECT box = Touched(canvas.surface);
    EXPECT_EQ(box.left, c.box.left) << "align " << c.align;
    EXPECT_EQ(box.top, c.box.top) << "align " << c.align;
    EXPECT_EQ(box.right, c.box.right) << "align " << c.align;
    EXPECT_EQ(box.bottom, c.box.bottom) << "align " << c.align;
  }
}

// Each setter returns the value it replaces, so the first answer of each shows the default of a
// new context: black text, white background, opaque mode.
TEST(SetTextColor, AnswersThePreviousColours) {
  TinyCanvas canvas(1, 1);
  EXPECT_EQ(SetTextColor(canvas.dc, RGB(255, 0, 0)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(canvas.dc, RGB(0, 191, 0)), RGB(255, 0, 0));
  EXPECT_EQ(GetTextColor(canvas.dc), 0x00BF00u);
  EXPECT_EQ(SetBkColor(canvas.dc, kFace), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(canvas.dc), kFace);
  EXPECT_EQ(SetBkMode(canvas.dc, TRANSPARENT), OPAQUE);
}

struct FaceMetrics {
  const char* face;  // null: the context's default font
  int logPixels;
  // The ascent and descent add up to the height, as in 13 + 3 = 16, and the internal leading is a
  // part of that height, not an addition to it.
  int height, ascent, descent, internalLeading, aveCharWidth, weight;
  int drive, noDrives, freeSpace;  // widths of "Drive", "No Drives Selected!", "Free Space"
};

TEST(GetTextMetrics, ComeFromTheFontOfEachFace) {
  // The printer row is the first row times three: 16 becomes 48, 37 becomes 111 and 137 becomes
  // 411, although 300 / 96 is slightly more than 3. The Terminal widths are 8 for each character,
  // as in 5 * 8 = 40 for "Drive".
  const FaceMetrics cases[] = {
      {nullptr, 96, 16, 13, 3, 2, 7, FW_BOLD, 37, 137, 78},       // System on the screen
      {"Helv", 96, 12, 10, 2, 1, 6, FW_NORMAL, 25, 92, 51},       // dialogs' 8 point Helv
      {"Terminal", 96, 16, 12, 4, 0, 8, FW_NORMAL, 40, 152, 80},  // the DOS screen's cells
      {nullptr, 300, 48, 39, 9, 6, 21, FW_BOLD, 111, 411, 234},   // System on a printer page
  };
  for (const FaceMetrics& c : cases) {
    TinyCanvas canvas(1, 1, nullptr, c.logPixels);
    HFONT font = nullptr;
    if (c.face != nullptr) {
      // Helv is asked for by point size, -11 at 96 dots per inch. Terminal passes 0 and so takes
      // its default height.
      font = CreateFont(c.face[0] == 'H' ? -MulDiv(8, c.logPixels, 72) : 0, 0, 0, 0, FW_NORMAL, 0,
                        0, 0, 0, 0, 0, 0, 0, c.face);
      SelectObject(canvas.dc, font);
    }
    TEXTMETRIC tm = {};
    ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
    const std::string label =
        std::string(c.face ? c.face : "System") + " at " + std::to_string(c.logPixels);
    EXPECT_EQ(tm.tmHeight, c.height) << label;
    EXPECT_EQ(tm.tmAscent, c.ascent) << label;
    EXPECT_EQ(tm.tmDescent, c.descent) << label;
    EXPECT_EQ(tm.tmInternalLeading, c.internalLeading) << label;
    EXPECT_EQ(tm.tmExternalLeading, 0) << label;
    EXPECT_EQ(tm.tmAveCharWidth, c.aveCharWidth) << label;
    EXPECT_EQ(tm.tmWeight, c.weight) << label;
    // GetTextExtent packs both sizes into one value, the width in the low word and the height in
    // the high word.
    EXPECT_EQ(GetTextExtent(canvas.dc, "Drive", 5),
              MAKELONG(static_cast<WORD>(c.drive), static_cast<WORD>(c.height)))
        << label;
    SIZE size = {};
    GetTextExtentPoint(canvas.dc, "No Drives Selected!", 19, &size);
    EXPECT_EQ(size.cx, c.noDrives) << label;
    GetTextExtentPoint(canvas.dc, "Free Space", 10, &size);
    EXPECT_EQ(size.cx, c.freeSpace) << label;
    if (font != nullptr) {
      // The font has to leave the context before it is deleted, because a font still selected is
      // in use.
      SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
      EXPECT_TRUE(DeleteObject(font));
    }
  }
}

TEST(GetTextMetrics, AreInLogicalUnitsUnderAnAnisotropicMapping) {
  TinyCanvas canvas(1, 1);
  // The mode is set first because the fixed mapping modes ignore calls that set the extents.
  SetMapMode(canvas.dc, MM_ANISOTROPIC);
  SetWindowExtEx(canvas.dc, 172, 60, nullptr);  // the chart of one drive on a 456 x 240 client
  SetViewportExtEx(canvas.dc, 384, 240, nullptr);
  TEXTMETRIC tm = {};
  // Metrics go from device back to logical units, so the factor is window over viewport, the
  // inverse of the one used for drawing.
  GetTextMetrics(canvas.dc, &tm);
  EXPECT_EQ(tm.tmHeight, 4);        // 16 * 60 / 240
  EXPECT_EQ(tm.tmAveCharWidth, 3);  // 7 * 172 / 384 = 3.14
  SIZE size = {};
  GetTextExtentPoint(canvas.dc, "C:", 2, &size);
  EXPECT_EQ(size.cx, 7);  // 16 * 172 / 384 = 7.17
  EXPECT_EQ(size.cy, 4);
}

// Only the reference point is scaled, by 200 / 50 = 4, from (5, 2) to (20, 8). The cell keeps its
// 37 x 16 device pixels; a stretched one would be 148 wide.
TEST(TextOut, UnderAnAnisotropicMappingDrawsAtDeviceSize) {
  TinyCanvas canvas(200, 60);
  SetMapMode(canvas.dc, MM_ANISOTROPIC);
  SetWindowExtEx(canvas.dc, 50, 15, nullptr);
  SetViewportExtEx(canvas.dc, 200, 60, nullptr);
  SetBkColor(canvas.dc, kFace);
  TextOut(canvas.dc, 5, 2, "Drive", 5);
  const RECT box = Touched(canvas.surface);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.top, 8);
  EXPECT_EQ(box.right, 20 + 37);
  EXPECT_EQ(box.bottom, 8 + 16);
}

TEST(CreateFont, ChoosesStrikesByHeightAndFallsBackToHelv) {
  TinyCanvas canvas(1, 1);
  struct Case {
    int height;
    const char* face;
    int expectedHeight;
  };
  // Negative heights leave out the internal leading, so the resulting cell is taller than the
  // number asked for: -11 gives 12 and -14 gives 16.
  const Case cases[] = {
      {-11, "MS Sans Serif", 12},  // 8 point
      {-14, "Helv", 16},           // 10 point
      {18, "Helv", 18},            // a cell height asks for the strike of that cell
      {-22, "Helv", 24},           // the 8 point strike drawn twice as large
      {-11, "Unknown Face", 12},   // unknown faces take Helv
      {-16, "Fixedsys", 16},
  };
  for (const Case& c : cases) {
    HFONT font = CreateFont(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, c.face);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    TEXTMETRIC tm = {};
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_EQ(tm.tmHeight, c.expectedHeight) << c.face << " " << c.height;
    // The former font goes back before the new one is deleted, and the next round starts from the
    // same state.
    SelectObject(canvas.dc, old);
    DeleteObject(font);
  }
}

TEST(TextOut, GlyphsAreTheSameEveryTime) {
  // Two contexts draw the same text to the same pixels: no state leaks between paints.
  TinyCanvas first(80, 20);
  TinyCanvas second(80, 20);
  // The second context takes a detour through Helv and back to the System font; the first never
  // leaves its default. Equal pixels show that the detour left nothing behind.
  HFONT helv = CreateHelv8(second.dc);
  SelectObject(second.dc, helv);
  SelectObject(second.dc, GetStockObject(SYSTEM_FONT));
  TextOut(first.dc, 1, 1, "Ovametric", 9);
  TextOut(second.dc, 1, 1, "Ovametric", 9);
  EXPECT_EQ(first.surface.pixels, second.surface.pixels);
  DeleteObject(helv);
}

}  // namespace

namespace {

TEST(PreloadFonts, EveryFaceHasItsBuiltInStrikes) {
  EXPECT_TRUE(platform::gdi::PreloadFonts());
  HFONT helv = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
  // -11 is 8 point at 96 dots per inch, so the strike must come from the 8 point file.
  EXPECT_NE(std::string(platform::gdi::FontFileOf(helv)).find("helvR08"), std::string::npos);
  DeleteObject(helv);
}

TEST(TextOut, TerminalBytesAreCodePage437) {
  // 0xDB is the full block of the DOS screen: it covers the whole 8 x 16 cell.
  TinyCanvas canvas(10, 18);
  SelectObject(canvas.dc, GetStockObject(OEM_FIXED_FONT));
  SetBkMode(canvas.dc, TRANSPARENT);
  TextOut(canvas.dc, 1, 1, "\xDB", 1);
  EXPECT_EQ(CountPixels(canvas.surface, 0x000000), 8 * 16);
  // The cell starts at (1, 1), so these are its first and last pixels. The canvas is one pixel
  // larger on each side, and ink outside the cell would raise the count above.
  EXPECT_EQ(canvas.surface.At(1, 1), 0x000000u);
  EXPECT_EQ(canvas.surface.At(8, 16), 0x000000u);
  SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
}

// Unclipped, the cell would run from (2, 2) to (39, 18), and the rectangle cuts it at 20 and 10.
// Left and top stay at 2 because without ETO_OPAQUE the rectangle itself is not filled.
TEST(ExtTextOut, ClippedTextStaysInsideItsRectangle) {
  TinyCanvas canvas(60, 20);
  SetBkColor(canvas.dc, kFace);
  const RECT r = {0, 0, 20, 10};
  ExtTextOut(canvas.dc, 2, 2, ETO_CLIPPED, &r, "Drive", 5, nullptr);
  const RECT box = Touched(canvas.surface);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 10);
}

TEST(ExtTextOut, TakesTheAdvancesGiven) {
  TinyCanvas canvas(60, 20);
  SetBkColor(canvas.dc, kFace);
  const int dx[] = {10, 10, 10};
  ExtTextOut(canvas.dc, 0, 0, 0, nullptr, "Cab", 3, dx);
  // Three advances of 10 replace the font's own widths, and the opaque background reaches their
  // sum.
  EXPECT_EQ(Touched(canvas.surface).right, 30);
}

}  // namespace

// DrawPanel and DrawBevel: the quadrilaterals of every edge at widths 0, 1, 2 and 4, raised and
// sunken, the visibility test, and the objects left as they were.
#include "views/panels.h"

#include <gtest/gtest.h>

#include "tests/support/golden_image.h"
#include "tests/support/tiny_canvas.h"

namespace {

using test_support::TinyCanvas;
using Rows = std::vector<std::string>;

struct PanelCase {
  int width;
  int style;
  RECT rect;
  Rows expected;
  int line;
};

TEST(DrawPanel, FillsTheBevelQuadrilateralsInsideTheRectangle) {
  const PanelCase cases[] = {
      // Width 1: the top and left bevels stop one pixel short, leaving two corners alone.
      {1,
       kPanelSunken,
       {1, 1, 9, 7},
       {"..........", ".ggggggg..", ".g......W.", ".g......W.", ".g......W.", ".g......W.",
        "..WWWWWWW.", ".........."},
       __LINE__},
      {1,
       kPanelRaised,
       {1, 1, 9, 7},
       {"..........", ".WWWWWWW..", ".W......g.", ".W......g.", ".W......g.", ".W......g.",
        "..ggggggg.", ".........."},
       __LINE__},
      // Width 2: mitred corners.
      {2,
       kPanelRaised,
       {1, 1, 9, 7},
       {"..........", ".WWWWWWWW.", ".WWWWWWWg.", ".WW....gg.", ".WW....gg.", ".WWgggggg.",
        ".Wggggggg.", ".........."},
       __LINE__},
      {2,
       kPanelSunken,
       {1, 1, 9, 7},
       {"..........", ".gggggggg.", ".gggggggW.", ".gg....WW.", ".gg....WW.", ".ggWWWWWW.",
        ".gWWWWWWW.", ".........."},
       __LINE__},
      // Width 4, as the table frame and the bars: the bevels meet along the diagonals.
      {4,
       kPanelSunken,
       {0, 0, 12, 10},
       {"gggggggggggg", "gggggggggggW", "ggggggggggWW", "gggggggggWWW", "gggg....WWWW",
        "gggg....WWWW", "ggggWWWWWWWW", "gggWWWWWWWWW", "ggWWWWWWWWWW", "gWWWWWWWWWWW"},
       __LINE__},
      {4,
       kPanelRaised,
       {0, 0, 12, 10},
       {"WWWWWWWWWWWW", "WWWWWWWWWWWg", "WWWWWWWWWWgg", "WWWWWWWWWggg", "WWWW....gggg",
        "WWWW....gggg", "WWWWgggggggg", "WWWggggggggg", "WWgggggggggg", "Wggggggggggg"},
       __LINE__},
      // Width 0 draws nothing, whatever the style.
      {0, kPanelRaised, {0, 0, 4, 3}, {"....", "....", "...."}, __LINE__},
      {0, kPanelSunken, {0, 0, 4, 3}, {"....", "....", "...."}, __LINE__},
  };
  for (const PanelCase& c : cases) {
    const int w = c.expected.empty() ? 0 : static_cast<int>(c.expected[0].size());
    TinyCanvas canvas(w, static_cast<int>(c.expected.size()));
    DrawPanel(canvas.dc, c.rect, c.width, c.style);
    EXPECT_EQ(canvas.Map(), c.expected) << "case at line " << c.line;
  }
}

TEST(DrawBevel, DrawsOneEdgeChosenByTheFirstFlagAndLooksAtBitZeroOnly) {
  struct Case {
    int flags;
    Rows expected;
  };
  const Case cases[] = {
      {kPanelSunken | kBevelTop, {"gggggg", ".gggg.", "......", "......"}},
      {3 | kBevelTop, {"gggggg", ".gggg.", "......", "......"}},  // bit 0 set: sunken
      {kPanelRaised | kBevelTop | kBevelBottom, {"WWWWWW", ".WWWW.", "......", "......"}},
      {kPanelRaised, {"......", "......", "......", "......"}},  // no edge flag
  };
  for (const Case& c : cases) {
    TinyCanvas canvas(6, 4);
    DrawBevel(canvas.dc, 0, 0, 6, 2, c.flags);
    EXPECT_EQ(canvas.Map(), c.expected) << "flags " << c.flags;
  }
}

TEST(DrawPanel, DrawsNothingForARectangleOutsideTheUpdateRegion) {
  platform::gdi::Region update(RECT{0, 0, 5, 5});
  TinyCanvas canvas(12, 12, &update);
  DrawPanel(canvas.dc, RECT{6, 6, 12, 12}, 4, kPanelRaised);
  EXPECT_EQ(test_support::CountPixels(canvas.surface, test_support::kSentinel), 144);
  // Partly visible: drawn, clipped to the region.
  DrawPanel(canvas.dc, RECT{3, 3, 12, 12}, 2, kPanelRaised);
  EXPECT_EQ(test_support::PixelMap(canvas.surface, 2, 2, 7, 7),
            (Rows{".....", ".WW..", ".WW..", ".....", "....."}));
  EXPECT_EQ(canvas.surface.At(6, 6), test_support::kSentinel);
}

TEST(DrawPanel, LeavesThePenAndBrushOfTheCallerSelected) {
  TinyCanvas canvas(10, 10);
  HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
  HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  SelectObject(canvas.dc, face);
  SelectObject(canvas.dc, wide);
  DrawPanel(canvas.dc, RECT{0, 0, 10, 10}, 2, kPanelSunken);
  EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH)), face);
  EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(BLACK_PEN)), wide);
  DeleteObject(face);
  DeleteObject(wide);
}

// The program's panels on the button face: the table frame, a sunken axis box with raised and
// sunken bars, legend swatches and a dialog's inner frame.
TEST(GoldenImages, PanelSet) {
  platform::gdi::Surface surface(240, 140, 0xC0C0C0);
  HDC dc = platform::gdi::CreateSurfaceDC(&surface, RECT{0, 0, 240, 140});
  DrawPanel(dc, RECT{4, 4, 236, 136}, 4, kPanelRaised);   // the table frame
  DrawPanel(dc, RECT{16, 16, 150, 90}, 4, kPanelSunken);  // the chart's axis box
  SetBkColor(dc, RGB(0, 0, 255));
  const RECT used = {24, 24, 80, 40};
  ExtTextOut(dc, 0, 0, ETO_OPAQUE, &used, "", 0, nullptr);
  SetBkColor(dc, RGB(0, 191, 0));
  const RECT free = {80, 24, 130, 40};
  ExtTextOut(dc, 0, 0, ETO_OPAQUE, &free, "", 0, nullptr);
  DrawPanel(dc, RECT{24, 24, 130, 40}, 4, kPanelRaised);  // a bar
  SetBkColor(dc, RGB(0, 0, 255));
  const RECT blinking = {24, 50, 100, 66};
  ExtTextOut(dc, 0, 0, ETO_OPAQUE, &blinking, "", 0, nullptr);
  DrawPanel(dc, RECT{24, 50, 100, 66}, 4, kPanelSunken);  // a bar under a limit, phase 1
  for (int i = 0; i < 3; ++i) {                           // legend swatches
    SetBkColor(dc, i == 0 ? RGB(0, 0, 255) : i == 1 ? RGB(0, 191, 0) : RGB(255, 0, 0));
    const RECT swatch = {160 + i * 24, 20, 176 + i * 24, 32};
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &swatch, "", 0, nullptr);
    DrawPanel(dc, swatch, 2, kPanelSunken);
  }
  DrawPanel(dc, RECT{160, 44, 228, 124}, 2, kPanelSunken);  // a dialog's inner frame
  DrawPanel(dc, RECT{170, 100, 218, 118}, 1, kPanelRaised);
  DrawPanel(dc, RECT{170, 80, 218, 96}, 1, kPanelSunken);
  DeleteDC(dc);
  EXPECT_TRUE(test_support::MatchesGolden("panel_set", surface));
}

}  // namespace

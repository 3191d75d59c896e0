// Lines: the last point left out, pen widths with round ends, dash patterns and their gaps.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/tiny_canvas.h"

namespace {

using test_support::TinyCanvas;
using Rows = std::vector<std::string>;

// Draws with MoveTo and LineTo on small canvases and compares each picture as rows of characters,
// one per pixel. A one-pixel line stops short of its end point, while a wide pen's round tips
// reach past both ends. The current position and the dash pattern carry over from one LineTo to
// the next, so a result can depend on the calls before it. Pens are deselected before they are
// deleted, because a selected object cannot be deleted.
TEST(LineTo, LeavesOutItsLastPointInEveryDirection) {
  struct Case {
    POINT from, to;
    Rows expected;
  };
  // Going right from 1 to 6 paints columns 1..5; going left from 5 to 0 paints 5..1, the same
  // picture, since the point left out is the one the line goes to and not the rightmost.
  const Case cases[] = {
      {{1, 1}, {6, 1}, {"......", ".#####", "......", "......"}},  // rightward
      {{5, 1}, {0, 1}, {"......", ".#####", "......", "......"}},  // leftward
      {{2, 0}, {2, 4}, {"..#...", "..#...", "..#...", "..#..."}},  // downward
      {{0, 0}, {4, 4}, {"#.....", ".#....", "..#...", "...#.."}},  // diagonal
      {{3, 2}, {3, 2}, {"......", "......", "......", "......"}},  // a point draws nothing
  };
  for (const Case& c : cases) {
    TinyCanvas canvas(6, 4);
    MoveTo(canvas.dc, c.from.x, c.from.y);
    LineTo(canvas.dc, c.to.x, c.to.y);
    EXPECT_EQ(canvas.Map(), c.expected) << "from " << c.from.x << "," << c.from.y;
    POINT position;
    // The position moves to the end point although that pixel is not painted, so a following
    // LineTo starts there and paints it.
    GetCurrentPositionEx(canvas.dc, &position);
    EXPECT_EQ(position.x, c.to.x);
    EXPECT_EQ(position.y, c.to.y);
  }
}

TEST(LineTo, WidePensCoverBothEndsWithRoundTips) {
  TinyCanvas canvas(9, 7);
  HPEN two = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HPEN four = CreatePen(PS_SOLID, 4, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(canvas.dc, two);
  // A pen of width w covers from start - w/2 up to, but not including, end + w/2. Here that is
  // columns 0..3; for the width 4 line below it is 4 - 2 = 2 up to 6 + 2 = 8, so columns 2..7.
  MoveTo(canvas.dc, 1, 1);  // width 2: the rows above and on the line, one pixel past each end
  LineTo(canvas.dc, 3, 1);
  SelectObject(canvas.dc, four);
  MoveTo(canvas.dc, 4, 4);  // width 4: rows 2..5, corners of the tip cut
  LineTo(canvas.dc, 6, 4);
  SelectObject(canvas.dc, old);
  EXPECT_EQ(canvas.Map(), (Rows{
                              "####.....",
                              "####.....",
                              "...rrrr..",
                              "..rrrrrr.",
                              "..rrrrrr.",
                              "...rrrr..",
                              ".........",
                          }));
  DeleteObject(two);
  DeleteObject(four);
}

TEST(LineTo, WideVerticalLinesMatchTheHorizontalOnesTurned) {
  TinyCanvas canvas(7, 8);
  HPEN four = CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
  SelectObject(canvas.dc, four);
  // The same reckoning downwards: rows 2 - 2 = 0 to 5 + 2 - 1 = 6, with the first and last row
  // narrowed to columns 2..3.
  MoveTo(canvas.dc, 3, 2);
  LineTo(canvas.dc, 3, 5);
  // The previous pen was not kept; the black stock pen is a new context's default, so selecting it
  // puts the context back and frees the wide pen for deletion.
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  EXPECT_EQ(canvas.Map(), (Rows{
                              "..##...",
                              ".####..",
                              ".####..",
                              ".####..",
                              ".####..",
                              ".####..",
                              "..##...",
                              ".......",
                          }));
  DeleteObject(four);
}

// The dashed pen: 18 pixels on, 6 off, in the background colour while the mode is opaque.
Rows DashRow(const std::string& row) {
  // A canvas one pixel high maps to a single row, so the string is wrapped to compare with Map().
  return Rows{row};
}

// The dashed pen along a row of 30 pixels: where its runs fall and what its gaps show.
TEST(LineTo, DashedPenRunsAndGaps) {
  struct Step {
    bool move;  // MoveTo, else LineTo
    int x;
  };
  // Right to left from 29, the dash covers 29..12, the gap 11..6 and the next dash 5..0. In the
  // last two cases the first line uses 10 of the 18 dash pixels: going on, the dash ends after
  // column 17; restarted by MoveTo at 10, it lasts to column 27 and only 28 and 29 fall in the
  // gap.
  const struct Case {
    const char* what;
    int mode;
    std::vector<Step> path;
    const char* row;
  } cases[] = {
      {"opaque: the gaps in the background colour",
       OPAQUE,
       {{true, 0}, {false, 30}},
       "rrrrrrrrrrrrrrrrrrbbbbbbrrrrrr"},
      {"transparent: the gaps left alone; right to left the pattern starts at the first point",
       TRANSPARENT,
       {{true, 29}, {false, -1}},
       "rrrrrr......rrrrrrrrrrrrrrrrrr"},
      {"the pattern runs on across lines",
       TRANSPARENT,
       {{true, 0}, {false, 10}, {false, 30}},
       "rrrrrrrrrrrrrrrrrr......rrrrrr"},
      {"and restarts at MoveTo",
       TRANSPARENT,
       {{true, 0}, {false, 10}, {true, 10}, {false, 30}},
       "rrrrrrrrrrrrrrrrrrrrrrrrrrrr.."},
  };
  HPEN dash = CreatePen(PS_DASH, 0, RGB(255, 0, 0));
  for (const Case& c : cases) {
    TinyCanvas canvas(30, 1);
    SelectObject(canvas.dc, dash);
    // Blue differs from both the pen and the untouched canvas, so a gap filled in the background
    // colour can be told from one left alone.
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    SetBkMode(canvas.dc, c.mode);
    for (const Step& step : c.path) {
      if (step.move)
        MoveTo(canvas.dc, step.x, 0);
      else
        LineTo(canvas.dc, step.x, 0);
    }
    EXPECT_EQ(canvas.Map(), DashRow(c.row)) << c.what;
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  }
  DeleteObject(dash);
}

TEST(CreatePen, StyledPensAreOnePixelWideAndTheNullPenDrawsNothing) {
  HPEN dash = CreatePen(PS_DASH, 5, RGB(0, 0, 0));
  LOGPEN description = {};
  ASSERT_EQ(GetObject(dash, sizeof description, &description),
            static_cast<int>(sizeof description));
  // The requested width of 5 is dropped: a styled pen reports width 0, which draws one pixel wide.
  EXPECT_EQ(description.lopnWidth.x, 0);
  EXPECT_EQ(description.lopnStyle, static_cast<UINT>(PS_DASH));

  TinyCanvas canvas(5, 3);
  SelectObject(canvas.dc, dash);
  MoveTo(canvas.dc, 0, 1);
  // Five pixels lie within the first dash of 18, so no gap shows.
  LineTo(canvas.dc, 5, 1);
  EXPECT_EQ(canvas.Map(), (Rows{".....", "#####", "....."}));
  SelectObject(canvas.dc, GetStockObject(NULL_PEN));
  MoveTo(canvas.dc, 0, 0);
  LineTo(canvas.dc, 5, 0);
  EXPECT_EQ(canvas.Map(), (Rows{".....", "#####", "....."}));
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  DeleteObject(dash);
}

TEST(LineTo, IsClippedToTheAreaOfItsContext) {
  platform::gdi::Surface surface(8, 3, test_support::kSentinel);
  // The surface has two spare columns on each side of the area, so a line that spilled over the
  // area's edges would show in the map. Client x 0..3 are surface columns 2..5.
  HDC dc = platform::gdi::CreateSurfaceDC(&surface, RECT{2, 0, 6, 3});
  MoveTo(dc, -5, 1);  // device x -5 .. 19, only the area's 4 pixels change
  LineTo(dc, 20, 1);
  EXPECT_EQ(test_support::PixelMap(surface), (Rows{"........", "..####..", "........"}));
  DeleteDC(dc);
}

}  // namespace

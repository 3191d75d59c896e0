// Polygon fill: pixels whose top-left corner lies inside; shared edges painted once; the same
// pixels whatever the order of the vertices.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/tiny_canvas.h"

namespace {

using test_support::TinyCanvas;
using Rows = std::vector<std::string>;

// The null pen keeps the outline out of the picture, so the maps show only what the fill rule
// paints. Both old objects go back before the return, and the brush must be a stock index such as
// WHITE_BRUSH, not a handle.
void FillWith(HDC dc, int brush, const std::vector<POINT>& points) {
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(brush));
  // Polygon joins the last point to the first itself, so the callers list each vertex once.
  Polygon(dc, points.data(), static_cast<int>(points.size()));
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

// The corners span x 1 to 5 and y 1 to 4, which paints columns 1 to 4 and rows 1 to 3: 4 x 3
// pixels, with column 5 and row 4 untouched.
TEST(Polygon, LeavesOutTheRightAndBottomEdges) {
  TinyCanvas canvas(7, 5);
  FillWith(canvas.dc, WHITE_BRUSH, {{1, 1}, {5, 1}, {5, 4}, {1, 4}});
  EXPECT_EQ(canvas.Map(), (Rows{".......", ".WWWW..", ".WWWW..", ".WWWW..", "......."}));
}

// The shared edge is x + y = 6. In row 1 the first triangle paints columns 0 to 4 and the second
// column 5 alone. A gap would show as a dot, and an overlap as a g where a W belongs, because the
// gray triangle is painted second.
TEST(Polygon, TrianglesSharingAnEdgeTileWithoutOverlap) {
  TinyCanvas canvas(7, 7);
  FillWith(canvas.dc, WHITE_BRUSH, {{0, 0}, {6, 0}, {0, 6}});
  FillWith(canvas.dc, GRAY_BRUSH, {{6, 0}, {6, 6}, {0, 6}});
  EXPECT_EQ(canvas.Map(), (Rows{
                              "WWWWWW.",
                              "WWWWWg.",
                              "WWWWgg.",
                              "WWWggg.",
                              "WWgggg.",
                              "Wggggg.",
                              ".......",
                          }));
}

// Covers the four starting vertices in both directions, eight outlines of one figure.
TEST(Polygon, SamePixelsForTheSameVerticesInAnyOrder) {
  const std::vector<POINT> shape = {{1, 0}, {9, 2}, {7, 8}, {0, 5}};
  TinyCanvas reference(10, 9);
  FillWith(reference.dc, BLACK_BRUSH, shape);
  for (int start = 0; start < 4; ++start) {
    for (bool reversed : {false, true}) {
      std::vector<POINT> turned;
      // The index wraps round: start 3 takes vertices 3, 0, 1, 2.
      for (int i = 0; i < 4; ++i) turned.push_back(shape[static_cast<size_t>((start + i) % 4)]);
      if (reversed)
        std::reverse(turned.begin(), turned.end());
      TinyCanvas canvas(10, 9);
      FillWith(canvas.dc, BLACK_BRUSH, turned);
      EXPECT_EQ(canvas.Map(), reference.Map()) << "start " << start << " reversed " << reversed;
    }
  }
}

// Only the brush is selected, so the context's default pen draws the outline. Unlike the fill, the
// outline includes column 4 and row 3, leaving 3 x 2 white pixels inside.
TEST(Polygon, OutlinesWithThePenOverTheFill) {
  TinyCanvas canvas(6, 5);
  HGDIOBJ oldBrush = SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  const POINT box[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  Polygon(canvas.dc, box, 4);
  SelectObject(canvas.dc, oldBrush);
  EXPECT_EQ(canvas.Map(), (Rows{"#####.", "#WWW#.", "#WWW#.", "#####.", "......"}));
}

TEST(Polygon, NullBrushOutlinesOnlyAndFewerThanTwoPointsFail) {
  TinyCanvas canvas(4, 4);
  // The null brush leaves the inside of the box at the canvas background, shown as dots.
  SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
  const POINT box[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
  EXPECT_TRUE(Polygon(canvas.dc, box, 4));
  EXPECT_EQ(canvas.Map(), (Rows{"####", "#..#", "#..#", "####"}));
  EXPECT_FALSE(Polygon(canvas.dc, box, 1));
  EXPECT_FALSE(Polygon(canvas.dc, nullptr, 4));
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
}

// The right and bottom arguments are exclusive: 0, 0, 5, 4 puts the frame on columns 0 and 4 and
// rows 0 and 3. Without a pen the fill loses one more column and row, giving 4 x 3.
TEST(Rectangle, FramesInsideAndFillsWithoutAPenOnePixelShort) {
  TinyCanvas canvas(6, 5);
  SelectObject(canvas.dc, GetStockObject(GRAY_BRUSH));
  Rectangle(canvas.dc, 0, 0, 5, 4);
  EXPECT_EQ(canvas.Map(), (Rows{"#####.", "#ggg#.", "#ggg#.", "#####.", "......"}));
  TinyCanvas bare(6, 5);
  SelectObject(bare.dc, GetStockObject(NULL_PEN));
  SelectObject(bare.dc, GetStockObject(GRAY_BRUSH));
  Rectangle(bare.dc, 0, 0, 5, 4);
  EXPECT_EQ(bare.Map(), (Rows{"gggg..", "gggg..", "gggg..", "......", "......"}));
  SelectObject(bare.dc, GetStockObject(BLACK_PEN));
  SelectObject(bare.dc, GetStockObject(WHITE_BRUSH));
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
}

TEST(FillRect, FillsLeftToRightMinusOneWithTheBrush) {
  TinyCanvas canvas(5, 3);
  const RECT r = {1, 1, 4, 3};
  // FillRect takes the brush directly, so it is not selected into the context and can be deleted
  // straight afterwards.
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  EXPECT_EQ(FillRect(canvas.dc, &r, red), 1);
  EXPECT_EQ(canvas.Map(), (Rows{".....", ".rrr.", ".rrr."}));
  DeleteObject(red);
}

}  // namespace

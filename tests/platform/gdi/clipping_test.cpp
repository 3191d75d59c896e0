// Clip regions of a paint, the visibility test, and contexts on part of a surface.
#include <gtest/gtest.h>

#include "tests/support/tiny_canvas.h"

namespace {

using platform::gdi::Region;
using test_support::TinyCanvas;
using Rows = std::vector<std::string>;

// Paints through clipped contexts and compares the surface's character map with the expected
// picture, then checks the regions on their own. FillAll's black rectangle, -100 to 100 both ways,
// is larger than each surface it is used on, so the pixels that turn black are exactly those the
// clip lets through. RectVisible asks the same question without drawing, and the Region and
// CombineRgn tests check the set arithmetic beneath it.
void FillAll(HDC dc) {
  const RECT all = {-100, -100, 100, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

TEST(Clipping, DrawingStaysInsideTheUpdateRegion) {
  Region update;
  update.Add(RECT{1, 0, 3, 2});
  update.Add(RECT{4, 3, 6, 4});
  TinyCanvas canvas(7, 4, &update);
  FillAll(canvas.dc);
  EXPECT_EQ(canvas.Map(), (Rows{".##....", ".##....", ".......", "....##."}));
}

TEST(RectVisible, TellsWhetherAnyPixelOfTheRectangleIsInTheClipRegion) {
  Region update(RECT{10, 10, 20, 20});
  TinyCanvas canvas(40, 40, &update);
  struct Case {
    RECT rect;
    BOOL visible;
    const char* what;
  };
  // Right and bottom edges are exclusive: the region's last pixel is (19, 19), so a rectangle from
  // 19 overlaps it and one from 20 only touches. The reversed {15, 15, 5, 5} counts as 5..15 and
  // overlaps in 10..15.
  const Case cases[] = {
      {{12, 12, 15, 15}, TRUE, "inside"},
      {{0, 0, 11, 11}, TRUE, "overlapping the top-left corner"},
      {{19, 19, 30, 30}, TRUE, "overlapping by one pixel"},
      {{20, 10, 30, 20}, FALSE, "touching the right edge"},
      {{10, 0, 20, 10}, FALSE, "touching the top edge"},
      {{25, 25, 30, 30}, FALSE, "outside"},
      {{12, 12, 12, 15}, FALSE, "empty"},
      {{15, 15, 5, 5}, TRUE, "given the wrong way round"},
  };
  for (const Case& c : cases) EXPECT_EQ(RectVisible(canvas.dc, &c.rect), c.visible) << c.what;
}

TEST(RectVisible, WorksInLogicalCoordinates) {
  Region update(RECT{40, 0, 60, 10});
  TinyCanvas canvas(100, 10, &update);
  SetMapMode(canvas.dc, MM_ANISOTROPIC);
  SetWindowExtEx(canvas.dc, 10, 1, nullptr);
  SetViewportExtEx(canvas.dc, 100, 1, nullptr);
  const RECT hit = {5, 0, 6, 1};   // device 50..60
  // x is multiplied by 100 / 10, so this rectangle ends at device 40, the region's first column;
  // as the edge is exclusive, it misses.
  const RECT miss = {1, 0, 4, 1};  // device 10..40
  EXPECT_TRUE(RectVisible(canvas.dc, &hit));
  EXPECT_FALSE(RectVisible(canvas.dc, &miss));
}

TEST(Clipping, AContextOnPartOfASurfaceHasItsOwnOriginAndEdges) {
  platform::gdi::Surface surface(10, 5, test_support::kSentinel);
  Region update(RECT{1, 0, 3, 3});  // client coordinates
  // The region is moved by the area's corner (4, 1): client columns 1..2 become surface columns
  // 5..6, and client rows 0..2 become surface rows 1..3.
  HDC dc = platform::gdi::CreateSurfaceDC(&surface, RECT{4, 1, 8, 4}, &update);
  FillAll(dc);
  EXPECT_EQ(test_support::PixelMap(surface),
            (Rows{"..........", ".....##...", ".....##...", ".....##...", ".........."}));
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3);
  RECT box = {};
  // The box comes back in client coordinates, 1..3 by 0..3, not in those of the surface.
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 3);
  EXPECT_EQ(box.bottom, 3);
  DeleteDC(dc);
}

TEST(Clipping, IntersectAndExcludeNarrowTheRegion) {
  TinyCanvas canvas(6, 3);
  IntersectClipRect(canvas.dc, 1, 0, 5, 3);
  // Columns 2..3 of row 1 are cut out of the middle of 1..5 by 0..3; one rectangle cannot describe
  // what is left, hence COMPLEXREGION.
  EXPECT_EQ(ExcludeClipRect(canvas.dc, 2, 1, 4, 2), COMPLEXREGION);
  FillAll(canvas.dc);
  EXPECT_EQ(canvas.Map(), (Rows{".####.", ".#..#.", ".####."}));
  SelectClipRgn(canvas.dc, nullptr);  // back to the whole area
  const RECT corner = {0, 0, 1, 1};
  EXPECT_TRUE(RectVisible(canvas.dc, &corner));
}

TEST(Region, KeepsItsRectanglesDisjoint) {
  Region r;
  r.Add(RECT{0, 0, 4, 4});
  r.Add(RECT{2, 2, 6, 6});
  int area = 0;
  for (const RECT& rect : r) area += (rect.right - rect.left) * (rect.bottom - rect.top);
  // Two 4 x 4 squares share the 2 x 2 block at 2..4. Rectangles that overlapped would add up to 32
  // instead of 28.
  EXPECT_EQ(area, 16 + 16 - 4);
  // Takes away rows 0..2, leaving row 3 of the first square and rows 3..5 of the second, so the
  // bounds now start at y = 3.
  r.Subtract(RECT{0, 0, 6, 3});
  EXPECT_FALSE(r.Contains(1, 1));
  EXPECT_TRUE(r.Contains(1, 3));
  EXPECT_TRUE(r.Contains(5, 5));
  EXPECT_FALSE(r.Contains(5, 3 - 1));
  const RECT bounds = r.Bounds();
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, 3);
  EXPECT_EQ(bounds.right, 6);
  EXPECT_EQ(bounds.bottom, 6);
}

TEST(Region, OutgrowingItsCapacityWidensToTheBoundsAndLosesNoPixel) {
  Region r;
  // One-pixel rectangles with a one-pixel gap between them, so that neighbours never touch, and
  // five more than fit. Only the added pixels are checked afterwards; the gaps may become covered.
  for (int i = 0; i < Region::kMaxRects + 5; ++i) r.Add(RECT{i * 2, 0, i * 2 + 1, 1});
  EXPECT_LE(r.Count(), Region::kMaxRects);
  for (int i = 0; i < Region::kMaxRects + 5; ++i) EXPECT_TRUE(r.Contains(i * 2, 0)) << i;
}

TEST(CombineRgn, UnitesIntersectsAndSubtracts) {
  HRGN a = CreateRectRgn(0, 0, 4, 4);
  HRGN b = CreateRectRgn(2, 2, 6, 6);
  HRGN out = CreateRectRgn(0, 0, 0, 0);
  RECT box = {};
  EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), SIMPLEREGION);
  GetRgnBox(out, &box);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 4);
  EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), COMPLEXREGION);
  GetRgnBox(out, &box);
  EXPECT_EQ(box.right, 6);
  // A region less itself is empty, which NULLREGION reports as a valid result; ERROR below is a
  // failed call.
  EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_OR), ERROR);
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(out);
}

}  // namespace

namespace {

TEST(Clipping, ASurfaceResizedUnderAContextIsNeverWrittenPast) {
  platform::gdi::Surface surface(20, 20, test_support::kSentinel);
  HDC dc = platform::gdi::CreateSurfaceDC(&surface, RECT{0, 0, 20, 20});
  surface.Resize(5, 4, test_support::kSentinel);
  FillAll(dc);
  // The context was made for 20 x 20, but only the 5 x 4 = 20 pixels that remain may turn black.
  EXPECT_EQ(test_support::CountPixels(surface, 0x000000), 20);
  const RECT outside = {10, 10, 12, 12};
  EXPECT_FALSE(RectVisible(dc, &outside));
  DeleteDC(dc);
}

}  // namespace

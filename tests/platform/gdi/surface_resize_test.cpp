// A surface resized in place keeps the overlap of the old and new pictures, fills the rest, and
// reuses its buffer when it grows back.
#include <gtest/gtest.h>

#include "platform/gdi/surface.h"

namespace {

using platform::gdi::Pixel;
using platform::gdi::Surface;

Surface Numbered(int w, int h) {
  Surface s(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.At(x, y) = static_cast<Pixel>(1000 * y + x + 1);
  return s;
}

TEST(SurfaceResizeKeeping, KeepsTheOverlapAndFillsTheRest) {
  const struct {
    int w, h, newW, newH;
  } cases[] = {
      {5, 4, 5, 6},  // taller
      {5, 4, 5, 2},  // shorter
      {5, 4, 8, 4},  // wider
      {5, 4, 3, 4},  // narrower
      {5, 4, 3, 7},  // narrower and taller
      {5, 4, 9, 2},  // wider and shorter
      {5, 4, 0, 3},  // empty
      {1, 1, 4, 4},
  };
  for (const auto& c : cases) {
    Surface s = Numbered(c.w, c.h);
    s.ResizeKeeping(c.newW, c.newH, 7);
    ASSERT_EQ(s.width, c.newW);
    ASSERT_EQ(s.height, c.newH);
    ASSERT_EQ(s.pixels.size(), static_cast<size_t>(c.newW * c.newH));
    for (int y = 0; y < c.newH; ++y)
      for (int x = 0; x < c.newW; ++x) {
        const Pixel expected = x < c.w && y < c.h ? static_cast<Pixel>(1000 * y + x + 1) : 7;
        ASSERT_EQ(s.At(x, y), expected)
            << c.w << "x" << c.h << " to " << c.newW << "x" << c.newH << " at " << x << "," << y;
      }
  }
}

TEST(SurfaceResizeKeeping, GrowingBackReusesTheBuffer) {
  Surface s(456, 305, 0);
  const Pixel* buffer = s.pixels.data();
  s.ResizeKeeping(456, 241, 0);
  s.ResizeKeeping(456, 305, 0);
  EXPECT_EQ(s.pixels.data(), buffer);
}

}  // namespace

// Spans, rectangles, single pixels and glyph masks.
#include <algorithm>
#include <cstddef>

#include "platform/gdi/internal/raster.h"

namespace platform::gdi::raster {

// Paints the pixels from x0 up to, not including, x1 on scan line y, once for each clip rectangle
// that crosses it. At makes no bounds check, so the clip rectangles must lie inside the surface.
void FillSpan(const Target& t, int y, int x0, int x1, Pixel p) {
  if (x1 <= x0)
    return;
  for (const RECT& c : *t.clip) {
    if (y < c.top || y >= c.bottom)
      continue;
    const int a = std::max(x0, static_cast<int>(c.left));
    const int b = std::min(x1, static_cast<int>(c.right));
    if (a >= b)
      continue;
    Pixel* row = &t.surface->At(a, y);
    std::fill(row, row + (b - a), p);
  }
}

void FillRect(const Target& t, const RECT& r, Pixel p) {
  for (const RECT& c : *t.clip) {
    const int left = std::max(r.left, c.left);
    const int right = std::min(r.right, c.right);
    const int top = std::max(r.top, c.top);
    const int bottom = std::min(r.bottom, c.bottom);
    if (left >= right || top >= bottom)
      continue;
    for (int y = top; y < bottom; ++y) {
      Pixel* row = &t.surface->At(left, y);
      std::fill(row, row + (right - left), p);
    }
  }
}

void PlotPixel(const Target& t, int x, int y, Pixel p) {
  if (t.clip->Contains(x, y))
    t.surface->At(x, y) = p;
}

// Each mask byte becomes a block of scale by scale pixels. A nonzero byte paints p, and a zero
// byte leaves what was there.
void DrawMask(const Target& t, const uint8_t* mask, int width, int rows, int x, int y, int scale,
              Pixel p) {
  const RECT box = {x, y, x + width * scale, y + rows * scale};
  for (const RECT& c : *t.clip) {
    const int left = std::max(box.left, c.left);
    const int right = std::min(box.right, c.right);
    const int top = std::max(box.top, c.top);
    const int bottom = std::min(box.bottom, c.bottom);
    if (left >= right || top >= bottom)
      continue;
    for (int py = top; py < bottom; ++py) {
      // The division sends scale device rows to one mask row: with y 10 and scale 2, rows 10 and
      // 11 read mask row 0, row 12 reads row 1. Clipping to box keeps py - y from going negative.
      const uint8_t* maskRow = mask + static_cast<ptrdiff_t>((py - y) / scale) * width;
      // Based at surface column 0, so px indexes it directly, while the mask is indexed relative
      // to x.
      Pixel* row = &t.surface->At(0, py);
      if (scale == 1) {
        for (int px = left; px < right; ++px) {
          if (maskRow[px - x] != 0)
            row[px] = p;
        }
        continue;
      }
      for (int px = left; px < right; ++px) {
        if (maskRow[(px - x) / scale] != 0)
          row[px] = p;
      }
    }
  }
}

}  // namespace platform::gdi::raster

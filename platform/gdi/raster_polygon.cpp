// Polygon fill. Scan line y samples the pixel corners (x, y): a pixel is inside when its corner is,
// with the left edges of a span in and the right edges out, and an edge covering the scan lines
// from its upper end up to, not including, its lower end. Polygons that share an edge thus never
// paint the same pixel, and none paints outside its vertices' right and bottom edges.
#include <algorithm>
#include <cstdint>

#include "platform/gdi/internal/raster.h"

namespace platform::gdi::raster {
namespace {

constexpr int kMaxCrossings = 256;

int64_t CeilDiv(int64_t n, int64_t d) {
  // d > 0
  return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

struct Crossing {
  int x;
  int direction;
};

}  // namespace

void FillPolygon(const Target& t, const POINT* points, int count, Pixel p, bool winding) {
  if (count < 3 || count > kMaxCrossings)
    return;
  int top = points[0].y;
  int bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, static_cast<int>(points[i].y));
    bottom = std::max(bottom, static_cast<int>(points[i].y));
  }
  const RECT bounds = t.clip->Bounds();
  top = std::max(top, static_cast<int>(bounds.top));
  bottom = std::min(bottom, static_cast<int>(bounds.bottom));
  Crossing crossings[kMaxCrossings];
  for (int y = top; y < bottom; ++y) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
      const POINT& a = points[i];
      const POINT& b = points[(i + 1) % count];
      if (a.y == b.y)
        continue;
      const POINT& upper = a.y < b.y ? a : b;
      const POINT& lower = a.y < b.y ? b : a;
      if (y < upper.y || y >= lower.y)
        continue;
      // x = upper.x + (y - upper.y) * (lower.x - upper.x) / (lower.y - upper.y), rounded up.
      const int64_t num = static_cast<int64_t>(y - upper.y) * (lower.x - upper.x);
      const int64_t den = lower.y - upper.y;
      const int64_t x = upper.x + CeilDiv(num, den);
      crossings[n++] = Crossing{static_cast<int>(x), a.y < b.y ? 1 : -1};
    }
    std::sort(crossings, crossings + n,
              [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    if (!winding) {
      for (int i = 0; i + 1 < n; i += 2) FillSpan(t, y, crossings[i].x, crossings[i + 1].x, p);
      continue;
    }
    int wind = 0;
    for (int i = 0; i + 1 < n; ++i) {
      wind += crossings[i].direction;
      if (wind != 0)
        FillSpan(t, y, crossings[i].x, crossings[i + 1].x, p);
    }
  }
}

}  // namespace platform::gdi::raster

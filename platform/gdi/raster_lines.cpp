// Lines: one-pixel lines with dash patterns, and wide solid lines with round ends.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/internal/raster.h"

namespace platform::gdi::raster {
namespace {

// Run lengths of the styled pens, on first.
constexpr uint8_t kDash[] = {18, 6};
constexpr uint8_t kDot[] = {3, 3};
constexpr uint8_t kDashDot[] = {9, 6, 3, 6};
constexpr uint8_t kDashDotDot[] = {9, 3, 3, 3, 3, 3};

template <size_t N>
DashPattern Pattern(const uint8_t (&runs)[N]) {
  int period = 0;
  for (uint8_t r : runs) period += r;
  return DashPattern{runs, static_cast<int>(N), period};
}

bool PatternOn(const DashPattern& pattern, int phase) {
  int at = phase % pattern.period;
  for (int i = 0; i < pattern.count; ++i) {
    if (at < pattern.runs[i])
      return i % 2 == 0;
    at -= pattern.runs[i];
  }
  return true;
}

// The rows of a round pen tip `width` pixels across, centred on a pixel corner (even widths) or
// a pixel centre (odd widths): for row offset dy, columns lo[dy]..hi[dy] are covered.
struct Tip {
  int first = 0;  // offset of the first row and column
  int count = 0;
  int lo[64] = {};
  int hi[64] = {};
};

Tip RoundTip(int width) {
  Tip tip;
  width = std::clamp(width, 1, 64);
  tip.first = -(width / 2);
  tip.count = width;
  // Distances in half pixels, so that both kinds of centre are whole numbers.
  const int centre2 = (width % 2 == 1) ? 1 : 0;  // pixel centre (odd) or corner (even), doubled
  const int r2 = width * width;                  // (width / 2)^2, times 4
  for (int i = 0; i < width; ++i) {
    const int dy2 = 2 * (tip.first + i) + 1 - centre2;
    int lo = 0;
    int hi = -1;
    for (int j = 0; j < width; ++j) {
      const int dx2 = 2 * (tip.first + j) + 1 - centre2;
      if (dx2 * dx2 + dy2 * dy2 <= r2) {
        if (hi < lo)
          lo = tip.first + j;
        hi = tip.first + j;
      }
    }
    tip.lo[i] = lo;
    tip.hi[i] = hi;
  }
  return tip;
}

// The points of a line from `a` towards `b`, by Bresenham's steps along the major axis. The error
// starts at half a step so the line is symmetric about its middle, ties stepping the minor axis
// late.
struct LineWalk {
  LineWalk(POINT a, POINT b)
      : x(a.x),
        y(a.y),
        dx(std::abs(b.x - a.x)),
        dy(std::abs(b.y - a.y)),
        sx(b.x > a.x ? 1 : -1),
        sy(b.y > a.y ? 1 : -1),
        steps(std::max(dx, dy)),
        error(steps / 2) {}

  void Step() {
    if (dx >= dy) {
      x += sx;
      error += dy;
      if (error >= dx) {
        error -= dx;
        y += sy;
      }
    } else {
      y += sy;
      error += dx;
      if (error >= dy) {
        error -= dy;
        x += sx;
      }
    }
  }

  int x, y;
  const int dx, dy, sx, sy;
  const int steps;  // points after the first, to `b`

 private:
  int error;
};

}  // namespace

DashPattern PatternOfPenStyle(int style) {
  switch (style) {
    case PS_DASH:
      return Pattern(kDash);
    case PS_DOT:
      return Pattern(kDot);
    case PS_DASHDOT:
      return Pattern(kDashDot);
    case PS_DASHDOTDOT:
      return Pattern(kDashDotDot);
    default:
      return DashPattern{};
  }
}

void CosmeticLine(const Target& t, POINT a, POINT b, Pixel p, const DashPattern& pattern,
                  int* phase, bool opaqueGaps, Pixel gap) {
  const int dx = std::abs(b.x - a.x);
  const int dy = std::abs(b.y - a.y);
  const int sx = b.x > a.x ? 1 : -1;
  const int sy = b.y > a.y ? 1 : -1;
  const int steps = std::max(dx, dy);
  if (steps == 0)
    return;
  if (pattern.runs == nullptr) {
    if (dy == 0) {  // the common rules and leaders, as one span
      FillSpan(t, a.y, sx > 0 ? a.x : b.x + 1, sx > 0 ? b.x : a.x + 1, p);
      return;
    }
    if (dx == 0) {
      const int y0 = sy > 0 ? a.y : b.y + 1;
      const int y1 = sy > 0 ? b.y : a.y + 1;
      for (int y = y0; y < y1; ++y) PlotPixel(t, a.x, y, p);
      return;
    }
  }
  LineWalk walk(a, b);
  for (int i = 0; i < walk.steps; ++i, walk.Step()) {
    bool on = true;
    if (pattern.runs != nullptr)
      on = PatternOn(pattern, (*phase)++);
    if (on) {
      PlotPixel(t, walk.x, walk.y, p);
    } else if (opaqueGaps) {
      PlotPixel(t, walk.x, walk.y, gap);
    }
  }
}

void WideLine(const Target& t, POINT a, POINT b, int width, Pixel p) {
  const Tip tip = RoundTip(width);
  if (a.y == b.y) {
    const int x0 = std::min(a.x, b.x);
    const int x1 = std::max(a.x, b.x);
    for (int i = 0; i < tip.count; ++i) {
      if (tip.hi[i] >= tip.lo[i])
        FillSpan(t, a.y + tip.first + i, x0 + tip.lo[i], x1 + tip.hi[i] + 1, p);
    }
    return;
  }
  if (a.x == b.x) {
    const int y0 = std::min(a.y, b.y);
    const int y1 = std::max(a.y, b.y);
    // The tip is symmetric, so its columns are its rows turned: stamp the rows at both ends and
    // the full width between them.
    for (int y = y0 + tip.first; y <= y1 + tip.first + tip.count - 1; ++y) {
      int lo = 1 << 30;
      int hi = -(1 << 30);
      for (int i = 0; i < tip.count; ++i) {
        const int centreY = y - (tip.first + i);
        if (centreY < y0 || centreY > y1 || tip.hi[i] < tip.lo[i])
          continue;
        lo = std::min(lo, tip.lo[i]);
        hi = std::max(hi, tip.hi[i]);
      }
      if (hi >= lo)
        FillSpan(t, y, a.x + lo, a.x + hi + 1, p);
    }
    return;
  }
  // Any other direction: the tip stamped at every point of the centre line, both ends included.
  LineWalk walk(a, b);
  for (int s = 0; s <= walk.steps; ++s, walk.Step()) {
    for (int i = 0; i < tip.count; ++i) {
      if (tip.hi[i] >= tip.lo[i])
        FillSpan(t, walk.y + tip.first + i, walk.x + tip.lo[i], walk.x + tip.hi[i] + 1, p);
    }
  }
}

}  // namespace platform::gdi::raster

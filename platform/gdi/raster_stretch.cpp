// Stretched copies, sampled at pixel centres. When a dimension grows, destination cell i takes
// the source cell under its centre, (2i + 1) * from / (2 * to). When it shrinks, destination cell
// i takes every source cell whose centre falls in it, merged by the stretch mode, so the dropped
// rows and columns are spread evenly rather than bunched at one edge.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/internal/raster.h"

namespace platform::gdi::raster {
namespace {

struct Range {
  int first;
  int count;
};

// Source cells for destination cell i of `to` cells, from `from` source cells.
Range SourceRange(int i, int to, int from) {
  const long long t = to;
  const long long f = from;
  if (to >= from)
    return Range{static_cast<int>((2 * i + 1) * f / (2 * t)), 1};
  auto ceilDiv = [](long long n, long long d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); };
  const long long first = std::max(0LL, ceilDiv(2 * i * f - t, 2 * t));
  const long long end = std::min(f, ceilDiv(2 * (i + 1) * f - t, 2 * t));
  return Range{static_cast<int>(first), static_cast<int>(std::max(1LL, end - first))};
}

}  // namespace

void StretchCopy(const Target& t, const RECT& to, const Surface& source, const RECT& from,
                 StretchMode mode) {
  const int dw = std::abs(to.right - to.left);
  const int dh = std::abs(to.bottom - to.top);
  const int sw = std::abs(from.right - from.left);
  const int sh = std::abs(from.bottom - from.top);
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
    return;
  // Mirrored when the two rectangles run in different directions.
  const bool flipX = (to.right < to.left) != (from.right < from.left);
  const bool flipY = (to.bottom < to.top) != (from.bottom < from.top);
  const int dLeft = std::min(to.left, to.right);
  const int dTop = std::min(to.top, to.bottom);
  const int sLeft = std::min(from.left, from.right);
  const int sTop = std::min(from.top, from.bottom);
  const RECT dest = {dLeft, dTop, dLeft + dw, dTop + dh};
  // The source columns of each destination column, worked out once per copy where they fit.
  constexpr int kMaxColumns = 1024;
  Range columns[kMaxColumns];
  const bool tabled = dw <= kMaxColumns;
  if (tabled) {
    for (int k = 0; k < dw; ++k) columns[k] = SourceRange(k, dw, sw);
  }
  for (const RECT& c : *t.clip) {
    const int left = std::max(dest.left, c.left);
    const int right = std::min(dest.right, c.right);
    const int top = std::max(dest.top, c.top);
    const int bottom = std::min(dest.bottom, c.bottom);
    for (int y = top; y < bottom; ++y) {
      const int i = flipY ? dh - 1 - (y - dTop) : y - dTop;
      const Range rows = SourceRange(i, dh, sh);
      const int rowCount = mode == StretchMode::kDelete ? 1 : rows.count;
      Pixel* out = &t.surface->At(0, y);
      for (int x = left; x < right; ++x) {
        const int k = flipX ? dw - 1 - (x - dLeft) : x - dLeft;
        const Range cols = tabled ? columns[k] : SourceRange(k, dw, sw);
        const int colCount = mode == StretchMode::kDelete ? 1 : cols.count;
        bool any = false;
        Pixel merged = mode == StretchMode::kAnd ? 0xFFFFFF : 0;
        for (int r = 0; r < rowCount; ++r) {
          const int sy = sTop + rows.first + r;
          for (int q = 0; q < colCount; ++q) {
            const int sx = sLeft + cols.first + q;
            if (!source.Contains(sx, sy))
              continue;
            const Pixel s = source.At(sx, sy);
            merged = mode == StretchMode::kAnd  ? (merged & s)
                     : mode == StretchMode::kOr ? (merged | s)
                                                : s;
            any = true;
          }
        }
        if (any)
          out[x] = merged;
      }
    }
  }
}

}  // namespace platform::gdi::raster

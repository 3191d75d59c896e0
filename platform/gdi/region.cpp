/*
 * Keeps a region as a plain list of rectangles whose right and bottom edges lie outside. Growth
 * goes through Append, which drops empty rectangles and handles a full list. Add cuts the new area
 * out of the list before appending it, so no pixel is listed twice while there is room.
 */
#include "platform/gdi/region.h"

#include <algorithm>

namespace platform::gdi {

bool IsRectEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  if (IsRectEmpty(r))
    return RECT{0, 0, 0, 0};
  return r;
}

// An empty operand is skipped, not merged. Bounds depends on this: it starts from an empty box at
// 0,0, which would otherwise stretch every result to the origin.
RECT UnionRects(const RECT& a, const RECT& b) {
  if (IsRectEmpty(a))
    return b;
  if (IsRectEmpty(b))
    return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

void Region::Append(const RECT& r) {
  if (IsRectEmpty(r))
    return;
  if (count_ == kMaxRects) {
    // Full: widen to the bounding box, which holds every pixel asked for.
    RECT box = UnionRects(Bounds(), r);
    // Bounds reads the list through count_, so the list is emptied only after the box is made.
    count_ = 0;
    rects_[count_++] = box;
    return;
  }
  rects_[count_++] = r;
}

void Region::Add(const RECT& r) {
  if (IsRectEmpty(r))
    return;
  Subtract(r);  // keeps the rectangles disjoint
  Append(r);
}

void Region::Add(const Region& other) {
  for (const RECT& r : other) Add(r);
}

// Compacts in place: kept never passes i, so no rectangle is overwritten before it is read.
void Region::Intersect(const RECT& r) {
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    RECT x = IntersectRects(rects_[i], r);
    if (!IsRectEmpty(x))
      rects_[kept++] = x;
  }
  count_ = kept;
}

void Region::Intersect(const Region& other) {
  Region result;
  for (const RECT& a : *this) {
    for (const RECT& b : other) result.Append(IntersectRects(a, b));
  }
  *this = result;
}

// Replaces each rectangle hit by the cut with up to four strips around the overlap. Cutting
// 3,3,6,6 from 0,0,10,10 leaves 0,0,10,3 above, 0,6,10,10 below, 0,3,3,6 left and 6,3,10,6 right.
// A strip of no width or height is dropped by Append.
void Region::Subtract(const RECT& cut) {
  if (IsRectEmpty(cut))
    return;
  Region result;
  for (int i = 0; i < count_; ++i) {
    const RECT& r = rects_[i];
    RECT x = IntersectRects(r, cut);
    if (IsRectEmpty(x)) {
      result.Append(r);
      continue;
    }
    if (result.count_ + 4 > kMaxRects) {
      // No room to split: keep the whole rectangle (a little more than asked, never less).
      result.Append(r);
      continue;
    }
    result.Append(RECT{r.left, r.top, r.right, x.top});        // above
    result.Append(RECT{r.left, x.bottom, r.right, r.bottom});  // below
    result.Append(RECT{r.left, x.top, x.left, x.bottom});      // left
    result.Append(RECT{x.right, x.top, r.right, x.bottom});    // right
  }
  *this = result;
}

void Region::Offset(int dx, int dy) {
  for (int i = 0; i < count_; ++i) {
    rects_[i].left += dx;
    rects_[i].right += dx;
    rects_[i].top += dy;
    rects_[i].bottom += dy;
  }
}

RECT Region::Bounds() const {
  RECT box = {0, 0, 0, 0};
  for (const RECT& r : *this) box = UnionRects(box, r);
  return box;
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : *this) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
      return true;
  }
  return false;
}

bool Region::Intersects(const RECT& rect) const {
  for (const RECT& r : *this) {
    if (!IsRectEmpty(IntersectRects(r, rect)))
      return true;
  }
  return false;
}

}  // namespace platform::gdi

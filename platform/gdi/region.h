// A region of device pixels as a set of disjoint rectangles with a fixed capacity, so that update
// and clip regions are kept without allocating. A region that outgrows the capacity is widened to
// its bounding box: painting then covers a little more than asked, never less.
#pragma once

#include "platform/base/windows_types.h"

namespace platform::gdi {

bool IsRectEmpty(const RECT& r);
// The intersection; an empty rectangle when the two do not overlap.
RECT IntersectRects(const RECT& a, const RECT& b);
RECT UnionRects(const RECT& a, const RECT& b);

class Region {
 public:
  static constexpr int kMaxRects = 64;

  Region() = default;
  explicit Region(const RECT& r) { Add(r); }

  void Clear() { count_ = 0; }
  bool IsEmpty() const { return count_ == 0; }
  int Count() const { return count_; }
  const RECT& operator[](int i) const { return rects_[i]; }
  const RECT* begin() const { return rects_; }
  const RECT* end() const { return rects_ + count_; }

  // Adds the pixels of `r`.
  void Add(const RECT& r);
  void Add(const Region& other);
  // Keeps only the pixels inside `r`.
  void Intersect(const RECT& r);
  void Intersect(const Region& other);
  // Removes the pixels of `r`.
  void Subtract(const RECT& r);
  void Offset(int dx, int dy);

  // The smallest rectangle holding every pixel; empty when the region is.
  RECT Bounds() const;
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& r) const;

 private:
  void Append(const RECT& r);
  RECT rects_[kMaxRects] = {};
  int count_ = 0;
};

}  // namespace platform::gdi

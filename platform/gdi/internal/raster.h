// The rasteriser: every pixel the GDI writes is written here, in surface coordinates, inside a
// clip region of disjoint rectangles. The front end has already mapped and clipped to the area.
#pragma once

#include <cstdint>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace platform::gdi::raster {

struct Target {
  Surface* surface;
  const Region* clip;  // surface coordinates, inside the surface
};

// Pixels x0..x1-1 of row y.
void FillSpan(const Target& t, int y, int x0, int x1, Pixel p);
void FillRect(const Target& t, const RECT& r, Pixel p);
void PlotPixel(const Target& t, int x, int y, Pixel p);

// The dash pattern of a styled pen: run lengths, on first, ending where it starts again.
struct DashPattern {
  const uint8_t* runs = nullptr;  // null: solid
  int count = 0;
  int period = 0;
};
DashPattern PatternOfPenStyle(int style);

// A one-pixel line from a up to, not including, b. `phase` is the position in the dash pattern
// and is advanced by the pixels stepped; gaps take `gap` when `opaqueGaps`.
void CosmeticLine(const Target& t, POINT a, POINT b, Pixel p, const DashPattern& pattern,
                  int* phase, bool opaqueGaps, Pixel gap);
// A solid line `width` pixels wide with round ends, both ends included.
void WideLine(const Target& t, POINT a, POINT b, int width, Pixel p);

// Alternate (even-odd) or winding fill of pixels whose top-left corner lies inside the polygon;
// a corner on a left edge is inside, on a right or bottom edge outside.
void FillPolygon(const Target& t, const POINT* points, int count, Pixel p, bool winding);

// A glyph image of 0/1 bytes with its top-left pixel at (x, y), each pixel drawn scale x scale.
void DrawMask(const Target& t, const uint8_t* mask, int width, int rows, int x, int y, int scale,
              Pixel p);

// Copies `source` rectangle `from` onto `to`. A rectangle whose right is below its left (or
// bottom below top) is walked mirrored. Source pixels outside the source surface leave the
// destination as it was.
enum class StretchMode { kAnd, kOr, kDelete };
void StretchCopy(const Target& t, const RECT& to, const Surface& source, const RECT& from,
                 StretchMode mode);

}  // namespace platform::gdi::raster

// Lines and filled shapes: the front end maps the points and picks the pen and brush; the
// rasteriser writes the pixels.
#include "platform/gdi/painting.h"

#include <algorithm>

#include "platform/gdi/internal/gdi_state.h"
#include "platform/gdi/mapping.h"

using namespace platform::gdi;

namespace {

// Turns drawing calls in logical coordinates into pixels on the context's surface. The calls check
// the context first, map their points with ToSurface or LogicalRectToSurface, and hand the
// rasteriser a target and a converted pen or brush colour; SetPixel and GetPixel reach the surface
// directly. The current position stays in logical units and is mapped only when a line is drawn,
// so a mapping changed after MoveTo also moves the line's start. The dash phase lives in the
// context too, which lets a pattern run on from one LineTo to the next.
constexpr int kMaxPolygonPoints = 256;

// Adds the corner of the context's area to the mapped point: device (5, 7) in an area starting at
// (100, 20) is surface pixel (105, 27).
POINT ToSurface(HDC hdc, POINT logical) {
  POINT d = LogicalToDevice(hdc, logical);
  return POINT{d.x + hdc->area.left, d.y + hdc->area.top};
}

// The pen's width in device pixels: 0 and 1 make a one-pixel line, wider pens scale with the
// mapping as geometric pens do.
int DevicePenWidth(HDC hdc, const PenObject& pen) {
  if (pen.width <= 1)
    return 1;
  const MappingState& m = hdc->state.mapping;
  if (m.mode == MM_TEXT)
    return pen.width;
  // Only the horizontal extents count. An extent may be negative where an axis is flipped, hence
  // the abs: width 4 with extents -3 over 2 gives 6. A pen scaled down to nothing still draws one
  // pixel.
  return std::max(1, std::abs(MulDiv(pen.width, m.viewportExt.cx, m.windowExt.cx)));
}

void StrokeSegment(HDC hdc, POINT from, POINT to) {
  const PenObject& pen = *hdc->state.pen;
  if (pen.style == PS_NULL)
    return;
  const raster::Target target = TargetOf(hdc);
  const POINT a = ToSurface(hdc, from);
  const POINT b = ToSurface(hdc, to);
  const Pixel color = PixelFromColor(pen.color);
  const int width = DevicePenWidth(hdc, pen);
  // A wide line ignores the pen's style and leaves the dash phase alone.
  if (width > 1) {
    raster::WideLine(target, a, b, width, color);
    return;
  }
  // The phase advances by one for each pixel of a patterned line, gaps included. With PS_DASH (18
  // on, 6 off) a 20-pixel line from phase 0 ends two pixels into the gap, so the next line begins
  // with the other four.
  raster::CosmeticLine(target, a, b, color, raster::PatternOfPenStyle(pen.style), &hdc->dashPhase,
                       hdc->state.bkMode == OPAQUE, PixelFromColor(hdc->state.bkColor));
}

}  // namespace

DWORD MoveTo(HDC hdc, int x, int y) {
  POINT previous = {0, 0};
  if (!MoveToEx(hdc, x, y, &previous))
    return 0;
  // Keeps the low 16 bits of each coordinate, x in the low word: (3, 2) gives 0x00020003. A result
  // of 0 can mean a bad context or a previous position of (0, 0).
  return MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  if (CheckDC(hdc) == nullptr)
    return FALSE;
  if (previous != nullptr)
    *previous = hdc->state.position;
  hdc->state.position = POINT{x, y};
  hdc->dashPhase = 0;
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* position) {
  if (CheckDC(hdc) == nullptr || position == nullptr)
    return FALSE;
  *position = hdc->state.position;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  if (CheckDC(hdc) == nullptr)
    return FALSE;
  StrokeSegment(hdc, hdc->state.position, POINT{x, y});
  // Moves on even when a null pen drew nothing. A one-pixel line leaves its end point out, and the
  // next LineTo starts by drawing it.
  hdc->state.position = POINT{x, y};
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  if (CheckDC(hdc) == nullptr || points == nullptr || count < 2 || count > kMaxPolygonPoints)
    return FALSE;
  // Fixed stack space, which is why a larger count is refused above.
  POINT device[kMaxPolygonPoints];
  for (int i = 0; i < count; ++i) device[i] = ToSurface(hdc, points[i]);
  const BrushObject& brush = *hdc->state.brush;
  if (brush.style != BS_NULL) {
    // Filled before the outline is drawn, so that the pen covers the brush along the edges.
    raster::FillPolygon(TargetOf(hdc), device, count, PixelFromColor(brush.color), false);
  }
  if (hdc->state.pen->style != PS_NULL) {
    // The outline starts its pattern afresh at the first point and carries it round the corners;
    // the saved phase goes back afterwards, so a polygon drawn between two LineTo calls does not
    // shift their dashes.
    const int savedPhase = hdc->dashPhase;
    hdc->dashPhase = 0;
    // The modulo closes the figure: three points give 0-1, 1-2 and 2-0. StrokeSegment maps for
    // itself, so it gets the logical points, not `device`.
    for (int i = 0; i < count; ++i) StrokeSegment(hdc, points[i], points[(i + 1) % count]);
    hdc->dashPhase = savedPhase;
  }
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  if (CheckDC(hdc) == nullptr)
    return FALSE;
  RECT r = LogicalRectToSurface(hdc, RECT{left, top, right, bottom});
  const raster::Target target = TargetOf(hdc);
  const PenObject& pen = *hdc->state.pen;
  const BrushObject& brush = *hdc->state.brush;
  if (pen.style == PS_NULL) {
    // Without a pen the fill stops one pixel short on the right and at the bottom.
    if (brush.style != BS_NULL) {
      raster::FillRect(target, RECT{r.left, r.top, r.right - 1, r.bottom - 1},
                       PixelFromColor(brush.color));
    }
    return TRUE;
  }
  const int w = std::max(1, DevicePenWidth(hdc, pen));
  if (brush.style != BS_NULL) {
    // Inset by the pen width on every side, leaving the frame's pixels to the pen.
    raster::FillRect(target, RECT{r.left + w, r.top + w, r.right - w, r.bottom - w},
                     PixelFromColor(brush.color));
  }
  // The frame lies inside the rectangle.
  const Pixel color = PixelFromColor(pen.color);
  // The min and max keep each bar inside the rectangle when the pen is wider than it: for columns
  // 0 to 3 and a width of 5, both side bars cover just 0 to 3.
  raster::FillRect(target, RECT{r.left, r.top, r.right, std::min(r.top + w, r.bottom)}, color);
  raster::FillRect(target, RECT{r.left, std::max(r.bottom - w, r.top), r.right, r.bottom}, color);
  raster::FillRect(target, RECT{r.left, r.top, std::min(r.left + w, r.right), r.bottom}, color);
  raster::FillRect(target, RECT{std::max(r.right - w, r.left), r.top, r.right, r.bottom}, color);
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (CheckDC(hdc) == nullptr || rect == nullptr || CheckBrush(brush) == nullptr)
    return 0;
  // A null brush is a success that paints nothing, unlike the 0 for a bad handle.
  if (brush->style == BS_NULL)
    return 1;
  raster::FillRect(TargetOf(hdc), LogicalRectToSurface(hdc, *rect), PixelFromColor(brush->color));
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (CheckDC(hdc) == nullptr || rect == nullptr || CheckBrush(brush) == nullptr)
    return 0;
  if (brush->style == BS_NULL)
    return 1;
  const RECT r = LogicalRectToSurface(hdc, *rect);
  const raster::Target target = TargetOf(hdc);
  const Pixel color = PixelFromColor(brush->color);
  raster::FillRect(target, RECT{r.left, r.top, r.right, r.top + 1}, color);
  // Right and bottom are exclusive, so the far bars start one pixel before them: a bottom of 10
  // puts this bar in row 9.
  raster::FillRect(target, RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
  raster::FillRect(target, RECT{r.left, r.top, r.left + 1, r.bottom}, color);
  raster::FillRect(target, RECT{r.right - 1, r.top, r.right, r.bottom}, color);
  return 1;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  if (CheckDC(hdc) == nullptr)
    return CLR_INVALID;
  const POINT p = ToSurface(hdc, POINT{x, y});
  // Must come before At, since this write does not pass through the rasteriser.
  if (!EffectiveClip(hdc).Contains(p.x, p.y))
    return CLR_INVALID;
  hdc->surface->At(p.x, p.y) = PixelFromColor(color);
  return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  if (CheckDC(hdc) == nullptr)
    return CLR_INVALID;
  const POINT p = ToSurface(hdc, POINT{x, y});
  if (!EffectiveClip(hdc).Contains(p.x, p.y))
    return CLR_INVALID;
  return ColorFromPixel(hdc->surface->At(p.x, p.y));
}

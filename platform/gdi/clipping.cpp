// The clip region, the visibility tests and rectangular regions.
#include "platform/gdi/clipping.h"

#include <algorithm>

#include "platform/gdi/internal/gdi_state.h"

using namespace platform::gdi;

namespace {

// The kind follows from how many rectangles the region holds: none, one or more.
int KindOf(const Region& r) {
  if (r.IsEmpty())
    return NULLREGION;
  return r.Count() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Normalized(int left, int top, int right, int bottom) {
  return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
              std::max(top, bottom)};
}

// The clip region in device coordinates, made explicit when it was the whole area.
Region& ExplicitClip(HDC hdc) {
  // While `clipped` is false the stored clip carries no meaning, so it must first become the full
  // area; otherwise narrowing would start from old contents. The rectangle starts at (0, 0)
  // because the stored clip is relative to the area's corner.
  if (!hdc->state.clipped) {
    hdc->state.clip =
        Region(RECT{0, 0, hdc->area.right - hdc->area.left, hdc->area.bottom - hdc->area.top});
    hdc->state.clipped = true;
  }
  return hdc->state.clip;
}

// LogicalRectToSurface answers surface coordinates; taking the area's corner off again gives the
// device coordinates in which `state.clip` is kept.
RECT LogicalToDeviceRect(HDC hdc, int left, int top, int right, int bottom) {
  RECT r = LogicalRectToSurface(hdc, RECT{left, top, right, bottom});
  r.left -= hdc->area.left;
  r.right -= hdc->area.left;
  r.top -= hdc->area.top;
  r.bottom -= hdc->area.top;
  return r;
}

}  // namespace

BOOL RectVisible(HDC hdc, const RECT* rect) {
  if (CheckDC(hdc) == nullptr || rect == nullptr)
    return FALSE;
  const RECT r = LogicalRectToSurface(hdc, *rect);
  // The effective clip is in surface coordinates, so the rectangle must be too.
  return EffectiveClip(hdc).Intersects(r) ? TRUE : FALSE;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  if (CheckDC(hdc) == nullptr)
    return FALSE;
  POINT p = LogicalToDevice(hdc, POINT{x, y});
  return EffectiveClip(hdc).Contains(p.x + hdc->area.left, p.y + hdc->area.top) ? TRUE : FALSE;
}

int GetClipBox(HDC hdc, RECT* rect) {
  if (CheckDC(hdc) == nullptr || rect == nullptr)
    return ERROR;
  // Goes from surface to device to logical coordinates. A mapping that turns an axis around swaps
  // the corners, hence the normalizing.
  RECT box = EffectiveClip(hdc).Bounds();
  POINT a = DeviceToLogical(hdc, POINT{box.left - hdc->area.left, box.top - hdc->area.top});
  POINT b = DeviceToLogical(hdc, POINT{box.right - hdc->area.left, box.bottom - hdc->area.top});
  *rect = Normalized(a.x, a.y, b.x, b.y);
  return KindOf(EffectiveClip(hdc));
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  if (CheckDC(hdc) == nullptr)
    return ERROR;
  // Change the stored clip first, then rebuild the effective one: drawing and the answered kind
  // both use the effective clip.
  ExplicitClip(hdc).Intersect(LogicalToDeviceRect(hdc, left, top, right, bottom));
  UpdateEffectiveClip(hdc);
  return KindOf(EffectiveClip(hdc));
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  if (CheckDC(hdc) == nullptr)
    return ERROR;
  ExplicitClip(hdc).Subtract(LogicalToDeviceRect(hdc, left, top, right, bottom));
  UpdateEffectiveClip(hdc);
  return KindOf(EffectiveClip(hdc));
}

int SelectClipRgn(HDC hdc, HRGN region) {
  if (CheckDC(hdc) == nullptr)
    return ERROR;
  if (region != nullptr && CheckRegion(region) == nullptr)
    return ERROR;
  // The region is copied into the context, so later changes to `region` do not reach it.
  SetSurfaceDCClip(hdc, region ? &region->region : nullptr);
  return KindOf(EffectiveClip(hdc));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  HRGN region = AllocateRegion();
  if (region == nullptr)
    return nullptr;
  // The corners may come in either order: (50, 40, 10, 20) becomes (10, 20, 50, 40).
  region->region.Add(Normalized(left, top, right, bottom));
  return region;
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (rect == nullptr)
    return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode) {
  if (CheckRegion(destination) == nullptr || CheckRegion(a) == nullptr)
    return ERROR;
  // RGN_COPY does not look at `b`, which may therefore be null.
  if (mode != RGN_COPY && CheckRegion(b) == nullptr)
    return ERROR;
  // Working on a copy lets `destination` be the same region as `a` or `b`, and leaves it unchanged
  // when the mode is unknown.
  Region result = a->region;
  switch (mode) {
    case RGN_COPY:
      break;
    case RGN_OR:
      result.Add(b->region);
      break;
    case RGN_AND:
      result.Intersect(b->region);
      break;
    case RGN_DIFF:
      // Taking away the rectangles of `b` one after another removes their union.
      for (const RECT& r : b->region) result.Subtract(r);
      break;
    default:
      return ERROR;
  }
  destination->region = result;
  return KindOf(result);
}

int GetRgnBox(HRGN region, RECT* rect) {
  if (CheckRegion(region) == nullptr || rect == nullptr)
    return ERROR;
  *rect = region->region.Bounds();
  return KindOf(region->region);
}

// Device contexts on surfaces, memory contexts, printer pages and the device capabilities.
#include "platform/gdi/device_context.h"

#include <algorithm>

#include "platform/gdi/internal/gdi_state.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"

namespace platform::gdi {
namespace {

// Counts one more selection of the object; null is allowed, since a display context has no bitmap.
void Select(HDC hdc, GdiObject* object) {
  if (object != nullptr)
    ++object->selections;
  (void)hdc;
}

// The count stops at zero. Each context counts only the objects in its current state, so this must
// run before that state is replaced.
void Deselect(GdiObject* object) {
  if (object != nullptr && object->selections > 0)
    --object->selections;
}

void DeselectAll(HDC hdc) {
  Deselect(hdc->state.pen);
  Deselect(hdc->state.brush);
  Deselect(hdc->state.font);
  Deselect(hdc->state.bitmap);
}

}  // namespace

// Sets everything back to the defaults. The caller must set `memory` beforehand, and for other
// contexts `surface` and `area` too, because the effective clip is computed from them here.
void InitializeDeviceContext(HDC hdc) {
  hdc->state = DcAttributes();
  hdc->state.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  hdc->state.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  hdc->state.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  Select(hdc, hdc->state.pen);
  Select(hdc, hdc->state.brush);
  Select(hdc, hdc->state.font);
  // A memory context draws into its selected bitmap, so surface and area come from the stock
  // bitmap until another is selected.
  if (hdc->memory) {
    hdc->state.bitmap = StockBitmap();
    Select(hdc, hdc->state.bitmap);
    hdc->surface = &hdc->state.bitmap->image;
    hdc->area = RECT{0, 0, hdc->surface->width, hdc->surface->height};
  }
  hdc->dashPhase = 0;
  hdc->savedCount = 0;
  UpdateEffectiveClip(hdc);
  RealizeSelectedFont(hdc);
}

// Rebuilds the clip that drawing uses, in surface coordinates. It must run after each change of
// surface, area or stored clip. Without a surface the clip stays empty.
void UpdateEffectiveClip(HDC hdc) {
  Region& clip = hdc->effectiveClip;
  clip.Clear();
  if (hdc->surface == nullptr)
    return;
  // Cutting the area to the surface keeps drawing within the existing pixels, even when a window's
  // area reaches beyond the edge.
  RECT area = IntersectRects(hdc->area, RECT{0, 0, hdc->surface->width, hdc->surface->height});
  if (hdc->state.clipped) {
    clip = hdc->state.clip;
    // Move first, then intersect: with an area starting at (10, 20), a clip of (0, 0, 50, 50)
    // becomes (10, 20, 60, 70) on the surface.
    clip.Offset(hdc->area.left, hdc->area.top);
    clip.Intersect(area);
  } else {
    clip.Add(area);
  }
}

const Region& EffectiveClip(HDC hdc) {
  if (hdc->surface != nullptr && (hdc->surface->width != hdc->clipSurfaceWidth ||
                                  hdc->surface->height != hdc->clipSurfaceHeight)) {
    UpdateEffectiveClip(hdc);
  }
  return hdc->effectiveClip;
}

raster::Target TargetOf(HDC hdc) {
  return raster::Target{hdc->surface, &EffectiveClip(hdc)};
}

HDC CreateSurfaceDC(Surface* surface, const RECT& area, const Region* clip, int logPixels,
                    DeviceKind kind) {
  if (surface == nullptr)
    return nullptr;
  HDC hdc = AllocateDeviceContext();
  if (hdc == nullptr)
    return nullptr;
  hdc->kind = kind;
  hdc->surface = surface;
  hdc->area = area;
  // A resolution of zero or less falls back to that of the screen.
  hdc->logPixelsX = hdc->logPixelsY = logPixels > 0 ? logPixels : kScreenLogPixels;
  InitializeDeviceContext(hdc);
  // Must follow the initialization, which resets the state and would lose the clip.
  SetSurfaceDCClip(hdc, clip);
  if (kind == DeviceKind::kPrinter)
    SetTraceSurface(hdc, "page");
  return hdc;
}

void SetSurfaceDCClip(HDC hdc, const Region* clip) {
  if (CheckDC(hdc) == nullptr)
    return;
  // Null only clears the flag; the old region stays stored but is no longer read.
  hdc->state.clipped = clip != nullptr;
  if (clip != nullptr)
    hdc->state.clip = *clip;
  UpdateEffectiveClip(hdc);
}

HDC CreatePrinterDC(Surface* page, int logPixels) {
  if (page == nullptr)
    return nullptr;
  return CreateSurfaceDC(page, RECT{0, 0, page->width, page->height}, nullptr, logPixels,
                         DeviceKind::kPrinter);
}

Surface* SurfaceOfDC(HDC hdc) {
  return CheckDC(hdc) ? hdc->surface : nullptr;
}
RECT AreaOfDC(HDC hdc) {
  return CheckDC(hdc) ? hdc->area : RECT{0, 0, 0, 0};
}

}  // namespace platform::gdi

using namespace platform::gdi;

HDC CreateCompatibleDC(HDC reference) {
  if (reference != nullptr && CheckDC(reference) == nullptr)
    return nullptr;
  HDC hdc = AllocateDeviceContext();
  if (hdc == nullptr)
    return nullptr;
  // Set before InitializeDeviceContext, which selects the stock bitmap only for memory contexts.
  hdc->memory = true;
  if (reference != nullptr) {
    hdc->kind = reference->kind;
    hdc->logPixelsX = reference->logPixelsX;
    hdc->logPixelsY = reference->logPixelsY;
  }
  InitializeDeviceContext(hdc);
  return hdc;
}

BOOL DeleteDC(HDC hdc) {
  if (CheckDC(hdc) == nullptr)
    return FALSE;
  // Gives back the selection counts while the state can still be read; the context is released
  // last.
  DeselectAll(hdc);
  if (hdc->job != nullptr)
    EndPrinterJob(hdc);
  ReleaseDeviceContext(hdc);
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  if (CheckDC(hdc) == nullptr)
    return 0;
  const int width = static_cast<int>(hdc->area.right - hdc->area.left);
  const int height = static_cast<int>(hdc->area.bottom - hdc->area.top);
  switch (index) {
    case TECHNOLOGY:
      return hdc->kind == DeviceKind::kPrinter ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE:  // millimetres
      // Millimetres are pixels * 25.4 / dpi, with both factors times ten to stay in integers: 960
      // pixels at 96 dpi give 960 * 254 / 960 = 254.
      return MulDiv(width, 254, hdc->logPixelsX * 10);
    case VERTSIZE:
      return MulDiv(height, 254, hdc->logPixelsY * 10);
    case HORZRES:
      return width;
    case VERTRES:
      return height;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;  // more than a palette holds
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
      return hdc->logPixelsX;
    case LOGPIXELSY:
      return hdc->logPixelsY;
    default:
      return 0;
  }
}

int SaveDC(HDC hdc) {
  if (CheckDC(hdc) == nullptr || hdc->savedCount == DeviceContextObject::kMaxSaved)
    return 0;
  // Levels count from 1, so level n lies in `saved[n - 1]`, and 0 is free to mean failure. Surface
  // and area are not part of the saved state.
  hdc->saved[hdc->savedCount++] = hdc->state;
  return hdc->savedCount;
}

BOOL RestoreDC(HDC hdc, int savedLevel) {
  if (CheckDC(hdc) == nullptr)
    return FALSE;
  // A negative level counts back from the newest: with three saved, -1 gives level 3 and -3 gives
  // level 1.
  const int level = savedLevel < 0 ? hdc->savedCount + savedLevel + 1 : savedLevel;
  if (level < 1 || level > hdc->savedCount)
    return FALSE;
  // The counts of the outgoing objects must drop before the state is overwritten, and those of the
  // restored ones rise afterwards.
  DeselectAll(hdc);
  hdc->state = hdc->saved[level - 1];
  // The restored level and those above it are used up: restoring level 2 of 3 leaves one.
  hdc->savedCount = level - 1;
  Select(hdc, hdc->state.pen);
  Select(hdc, hdc->state.brush);
  Select(hdc, hdc->state.font);
  Select(hdc, hdc->state.bitmap);
  // The restored bitmap may differ from the current one, so the surface pointer and area must
  // follow it before the clip is rebuilt.
  if (hdc->memory && hdc->state.bitmap != nullptr) {
    hdc->surface = &hdc->state.bitmap->image;
    hdc->area = RECT{0, 0, hdc->surface->width, hdc->surface->height};
  }
  UpdateEffectiveClip(hdc);
  RealizeSelectedFont(hdc);
  return TRUE;
}

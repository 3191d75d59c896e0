// Bitmap copies between contexts, and the stretch modes.
#include "platform/gdi/bitmaps.h"

#include "platform/gdi/internal/gdi_state.h"
#include "platform/gdi/internal/trace_events.h"

using namespace platform::gdi;

namespace {

// The corners of a logical rectangle as surface points, keeping their order (a rectangle that
// the mapping turns around stays turned, so that the copy mirrors).
RECT CornersOnSurface(HDC hdc, int x, int y, int width, int height) {
  const POINT a = LogicalToDevice(hdc, POINT{x, y});
  const POINT b = LogicalToDevice(hdc, POINT{x + width, y + height});
  return RECT{a.x + hdc->area.left, a.y + hdc->area.top, b.x + hdc->area.left, b.y + hdc->area.top};
}

raster::StretchMode ModeOf(int mode) {
  switch (mode) {
    case WHITEONBLACK:
      return raster::StretchMode::kOr;
    case COLORONCOLOR:
      return raster::StretchMode::kDelete;
    default:
      return raster::StretchMode::kAnd;
  }
}

}  // namespace

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  if (CheckDC(destination) == nullptr || CheckDC(source) == nullptr || rop != SRCCOPY)
    return FALSE;
  if (source->surface == nullptr || destination->surface == nullptr)
    return FALSE;
  const RECT to = CornersOnSurface(destination, x, y, width, height);
  RECT from = CornersOnSurface(source, sourceX, sourceY, sourceWidth, sourceHeight);
  TraceBitmap(destination, to, source);
  raster::StretchCopy(TargetOf(destination), to, *source->surface, from,
                      ModeOf(destination->state.stretchMode));
  return TRUE;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
  if (CheckDC(destination) == nullptr || CheckDC(source) == nullptr)
    return FALSE;
  // The same extent in device units on both sides: the source extent is the destination's
  // device size taken back into the source's logical units.
  const RECT to = CornersOnSurface(destination, x, y, width, height);
  const int deviceWidth = static_cast<int>(to.right - to.left);
  const int deviceHeight = static_cast<int>(to.bottom - to.top);
  const POINT origin = LogicalToDevice(source, POINT{sourceX, sourceY});
  const POINT far = DeviceToLogical(source, POINT{origin.x + deviceWidth, origin.y + deviceHeight});
  return StretchBlt(destination, x, y, width, height, source, sourceX, sourceY,
                    static_cast<int>(far.x) - sourceX, static_cast<int>(far.y) - sourceY, rop);
}

int SetStretchBltMode(HDC hdc, int mode) {
  if (CheckDC(hdc) == nullptr || mode < BLACKONWHITE || mode > COLORONCOLOR)
    return 0;
  const int previous = hdc->state.stretchMode;
  hdc->state.stretchMode = mode;
  return previous;
}

int GetStretchBltMode(HDC hdc) {
  return CheckDC(hdc) ? hdc->state.stretchMode : 0;
}

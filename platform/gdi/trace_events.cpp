/*
 * Writes trace lines for the text and named bitmaps drawn on a context that carries a surface
 * name. SetTraceSurface turns this on for a context, and lines appear only while tracing is
 * enabled as a whole. On a printer context the first such line is preceded by one announcing the
 * page, and StartTracedPage must run for each new page to have it announced again. Positions are
 * written relative to the context's area.
 */
#include "platform/gdi/internal/trace_events.h"

#include <cstring>

#include "platform/base/trace.h"
#include "platform/gdi/internal/gdi_state.h"

namespace platform::gdi {

namespace {

// Reads the context unchecked, so callers must pass a valid one.
bool Traced(HDC hdc) {
  return hdc->traceSurface[0] != '\0' && trace::Enabled();
}

// A printer page has no BeginPaint: the first line traced on it says that it began, the whole
// page its update rectangle.
void AnnouncePage(HDC hdc) {
  if (hdc->kind != DeviceKind::kPrinter || hdc->pageAnnounced)
    return;
  hdc->pageAnnounced = true;
  const int width = static_cast<int>(hdc->area.right - hdc->area.left);
  const int height = static_cast<int>(hdc->area.bottom - hdc->area.top);
  trace::Line({"paint", hdc->traceSurface, trace::Decimal(width), trace::Decimal(height),
               trace::Decimal(0), trace::Decimal(0), trace::Decimal(width),
               trace::Decimal(height)});
}

}  // namespace

void TraceText(HDC hdc, int x, int y, const char* text, int count) {
  if (!Traced(hdc) || count <= 0)
    return;
  AnnouncePage(hdc);
  // The same choice of reference point as in ExtTextOut, recorded before alignment shifts it.
  const POINT at = (hdc->state.textAlign & TA_UPDATECP) != 0
                       ? LogicalToDevice(hdc, hdc->state.position)
                       : LogicalToDevice(hdc, POINT{x, y});
  trace::Line({"text", hdc->traceSurface, trace::Decimal(at.x), trace::Decimal(at.y),
               trace::Hex(hdc->state.textAlign, 2), trace::Hex(hdc->state.textColor, 6),
               std::string_view(text, static_cast<std::size_t>(count))});
}

void TraceBitmap(HDC destination, const RECT& onSurface, HDC source) {
  if (!Traced(destination))
    return;
  // The source context must be valid, as it is not checked here. Only a bitmap with a resource
  // name, as LoadBitmap gives it, is traced.
  const BitmapObject* picture = CheckBitmap(source->state.bitmap);
  if (picture == nullptr || picture->resourceName[0] == '\0')
    return;
  AnnouncePage(destination);
  // From surface to area coordinates: 130 in an area starting at 100 is written as 30.
  const long left = onSurface.left - destination->area.left;
  const long top = onSurface.top - destination->area.top;
  trace::Line({"bitmap", destination->traceSurface, trace::Decimal(left), trace::Decimal(top),
               trace::Decimal(onSurface.right - onSurface.left),
               trace::Decimal(onSurface.bottom - onSurface.top), picture->resourceName});
}

void StartTracedPage(HDC hdc) {
  hdc->pageAnnounced = false;
}

void SetTraceSurface(HDC hdc, const char* name) {
  if (CheckDC(hdc) == nullptr)
    return;
  // A null or empty name ends tracing for the context; a long one is cut to fit.
  const std::size_t n =
      name == nullptr ? 0 : std::min(std::strlen(name), sizeof hdc->traceSurface - 1);
  if (n > 0)
    std::memcpy(hdc->traceSurface, name, n);
  hdc->traceSurface[n] = '\0';
}

const char* TraceSurfaceOf(HDC hdc) {
  return CheckDC(hdc) != nullptr ? hdc->traceSurface : "";
}

}  // namespace platform::gdi

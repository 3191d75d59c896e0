// Mapping modes, extents and origins, and the conversions between logical and device points.
#include "platform/gdi/mapping.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/gdi/internal/gdi_state.h"

// Converts between logical and device coordinates and keeps each context's mapping mode, extents
// and origins. The setters and getters reach the mapping through MappingOf, which checks the
// handle first, while the conversion helpers in the namespace read it directly and expect a
// context already checked. Extents scale through MulDiv and origins only shift, so a change of
// mode or extent realizes the selected font again and a change of origin does not. The forms that
// answer a DWORD wrap the Ex forms and pack the pair into 16-bit halves.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0)
    return -1;
  // Widening before the multiplication keeps the product of two ints from overflowing.
  int64_t product = static_cast<int64_t>(number) * numerator;
  int64_t d = denominator;
  // A negative denominator moves its sign to the product, so the rounding below deals with a
  // positive divisor only.
  if (d < 0) {
    d = -d;
    product = -product;
  }
  // Round halves away from zero.
  const int64_t half = d / 2;
  // Integer division truncates toward zero, so a negative product is negated, rounded and negated
  // back. For 7 / 2 this is (7 + 1) / 2 = 4, and for -7 / 2 it is -((7 + 1) / 2) = -4.
  const int64_t result = product >= 0 ? (product + half) / d : -((-product + half) / d);
  if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
    return -1;
  return static_cast<int>(result);
}

namespace platform::gdi {

POINT LogicalToDevice(const HDC hdc, POINT p) {
  const MappingState& m = hdc->state.mapping;
  if (m.mode == MM_TEXT) {
    return POINT{p.x - m.windowOrg.x + m.viewportOrg.x, p.y - m.windowOrg.y + m.viewportOrg.y};
  }
  // The origin is taken off before scaling and the other added after. With window origin 10,
  // window extent 100, viewport extent 250 and viewport origin 5, x = 15 gives 5 * 250 / 100 =
  // 12.5, rounded to 13, then 18.
  return POINT{MulDiv(p.x - m.windowOrg.x, m.viewportExt.cx, m.windowExt.cx) + m.viewportOrg.x,
               MulDiv(p.y - m.windowOrg.y, m.viewportExt.cy, m.windowExt.cy) + m.viewportOrg.y};
}

POINT DeviceToLogical(const HDC hdc, POINT p) {
  const MappingState& m = hdc->state.mapping;
  if (m.mode == MM_TEXT) {
    return POINT{p.x - m.viewportOrg.x + m.windowOrg.x, p.y - m.viewportOrg.y + m.windowOrg.y};
  }
  // The same steps in reverse: with the numbers of LogicalToDevice, 18 gives 13 * 100 / 250 = 5.2,
  // rounded to 5, then 15. Where several logical units share one pixel, the way back cannot tell
  // them apart.
  return POINT{MulDiv(p.x - m.viewportOrg.x, m.windowExt.cx, m.viewportExt.cx) + m.windowOrg.x,
               MulDiv(p.y - m.viewportOrg.y, m.windowExt.cy, m.viewportExt.cy) + m.windowOrg.y};
}

// A length has no position, so the origins play no part, and the absolute extents keep a flipped
// axis from changing its sign. A short length can round to 0: 1 pixel with window extent 100 and
// viewport extent 250 is 0.4 units.
int DeviceToLogicalWidth(const HDC hdc, int v) {
  const MappingState& m = hdc->state.mapping;
  if (m.mode == MM_TEXT)
    return v;
  return MulDiv(v, std::abs(m.windowExt.cx), std::abs(m.viewportExt.cx));
}

int DeviceToLogicalHeight(const HDC hdc, int v) {
  const MappingState& m = hdc->state.mapping;
  if (m.mode == MM_TEXT)
    return v;
  return MulDiv(v, std::abs(m.windowExt.cy), std::abs(m.viewportExt.cy));
}

RECT LogicalRectToSurface(const HDC hdc, const RECT& r) {
  POINT a = LogicalToDevice(hdc, POINT{r.left, r.top});
  POINT b = LogicalToDevice(hdc, POINT{r.right, r.bottom});
  // Extents of opposite sign swap the corners: left 10 and right 30 scaled by -1 become -10 and
  // -30, which are put back in order as -30 and -10.
  RECT out = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // Device (0, 0) is the corner of the context's area, so its offset leads from device to surface
  // coordinates.
  out.left += hdc->area.left;
  out.right += hdc->area.left;
  out.top += hdc->area.top;
  out.bottom += hdc->area.top;
  return out;
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

MappingState* MappingOf(HDC hdc) {
  return CheckDC(hdc) ? &hdc->state.mapping : nullptr;
}

// The member pointer picks the window or the viewport extent. The old pair is written to previous
// even when the new one is not taken: under MM_TEXT the call then answers TRUE and changes
// nothing, while a zero under MM_ANISOTROPIC answers FALSE.
BOOL SetPair(HDC hdc, SIZE MappingState::*extent, int x, int y, SIZE* previous) {
  MappingState* m = MappingOf(hdc);
  if (m == nullptr)
    return FALSE;
  if (previous != nullptr)
    *previous = m->*extent;
  // Extents are fixed outside the anisotropic mode, and never 0.
  if (m->mode != MM_ANISOTROPIC || x == 0 || y == 0)
    return m->mode == MM_ANISOTROPIC ? FALSE : TRUE;
  m->*extent = SIZE{x, y};
  // The extents set the scale from logical to device height, so the font chosen for the old scale
  // must be chosen again.
  platform::gdi::RealizeSelectedFont(hdc);
  return TRUE;
}

// Origins may be set in either mode, and zero or negative values are fine.
BOOL SetOrigin(HDC hdc, POINT MappingState::*origin, int x, int y, POINT* previous) {
  MappingState* m = MappingOf(hdc);
  if (m == nullptr)
    return FALSE;
  if (previous != nullptr)
    *previous = m->*origin;
  m->*origin = POINT{x, y};
  return TRUE;
}

// Each half keeps its sign as a 16-bit value: (-5, 3) packs to 0x0003FFFB, and the caller reads
// the low half back as a signed number.
DWORD Pack(LONG x, LONG y) {
  return MAKELONG(static_cast<WORD>(static_cast<int16_t>(x)),
                  static_cast<WORD>(static_cast<int16_t>(y)));
}

}  // namespace

// Answers 0 for a bad context or any other mode, leaving the mapping alone. Entering MM_TEXT
// resets the extents but not the origins; entering MM_ANISOTROPIC keeps the present extents until
// they are set.
int SetMapMode(HDC hdc, int mode) {
  MappingState* m = MappingOf(hdc);
  if (m == nullptr || (mode != MM_TEXT && mode != MM_ANISOTROPIC))
    return 0;
  const int previous = m->mode;
  m->mode = mode;
  if (mode == MM_TEXT) {
    m->windowExt = SIZE{1, 1};
    m->viewportExt = SIZE{1, 1};
  }
  platform::gdi::RealizeSelectedFont(hdc);
  return previous;
}

int GetMapMode(HDC hdc) {
  MappingState* m = MappingOf(hdc);
  return m ? m->mode : 0;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous) {
  return SetPair(hdc, &MappingState::windowExt, x, y, previous);
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous) {
  return SetPair(hdc, &MappingState::viewportExt, x, y, previous);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous) {
  return SetOrigin(hdc, &MappingState::windowOrg, x, y, previous);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
  return SetOrigin(hdc, &MappingState::viewportOrg, x, y, previous);
}

BOOL GetWindowExtEx(HDC hdc, SIZE* extent) {
  MappingState* m = MappingOf(hdc);
  if (m == nullptr || extent == nullptr)
    return FALSE;
  *extent = m->windowExt;
  return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, SIZE* extent) {
  MappingState* m = MappingOf(hdc);
  if (m == nullptr || extent == nullptr)
    return FALSE;
  *extent = m->viewportExt;
  return TRUE;
}
BOOL GetWindowOrgEx(HDC hdc, POINT* origin) {
  MappingState* m = MappingOf(hdc);
  if (m == nullptr || origin == nullptr)
    return FALSE;
  *origin = m->windowOrg;
  return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, POINT* origin) {
  MappingState* m = MappingOf(hdc);
  if (m == nullptr || origin == nullptr)
    return FALSE;
  *origin = m->viewportOrg;
  return TRUE;
}

// The BOOL of the Ex form is dropped, so a refused extent still answers the current pair, and a
// bad context answers 0 from the initial zeros.
DWORD SetWindowExt(HDC hdc, int x, int y) {
  SIZE previous = {0, 0};
  SetWindowExtEx(hdc, x, y, &previous);
  return Pack(previous.cx, previous.cy);
}
DWORD SetViewportExt(HDC hdc, int x, int y) {
  SIZE previous = {0, 0};
  SetViewportExtEx(hdc, x, y, &previous);
  return Pack(previous.cx, previous.cy);
}
DWORD SetWindowOrg(HDC hdc, int x, int y) {
  POINT previous = {0, 0};
  SetWindowOrgEx(hdc, x, y, &previous);
  return Pack(previous.x, previous.y);
}
DWORD SetViewportOrg(HDC hdc, int x, int y) {
  POINT previous = {0, 0};
  SetViewportOrgEx(hdc, x, y, &previous);
  return Pack(previous.x, previous.y);
}
DWORD GetWindowExt(HDC hdc) {
  SIZE s = {0, 0};
  GetWindowExtEx(hdc, &s);
  return Pack(s.cx, s.cy);
}
DWORD GetViewportExt(HDC hdc) {
  SIZE s = {0, 0};
  GetViewportExtEx(hdc, &s);
  return Pack(s.cx, s.cy);
}
DWORD GetWindowOrg(HDC hdc) {
  POINT p = {0, 0};
  GetWindowOrgEx(hdc, &p);
  return Pack(p.x, p.y);
}
DWORD GetViewportOrg(HDC hdc) {
  POINT p = {0, 0};
  GetViewportOrgEx(hdc, &p);
  return Pack(p.x, p.y);
}

// Converts in place. A count of 0 succeeds without touching the points, but a null array fails
// even then.
BOOL DPtoLP(HDC hdc, POINT* points, int count) {
  if (CheckDC(hdc) == nullptr || points == nullptr || count < 0)
    return FALSE;
  for (int i = 0; i < count; ++i) points[i] = DeviceToLogical(hdc, points[i]);
  return TRUE;
}

// The results are relative to the context's area; the area's offset on the surface is not added.
BOOL LPtoDP(HDC hdc, POINT* points, int count) {
  if (CheckDC(hdc) == nullptr || points == nullptr || count < 0)
    return FALSE;
  for (int i = 0; i < count; ++i) points[i] = LogicalToDevice(hdc, points[i]);
  return TRUE;
}

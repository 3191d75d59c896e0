// The scroll bar control: arrows at both ends, a thumb in the shaft. A click on an arrow scrolls
// by a line (repeating while held), a click in the shaft by a page, dragging the thumb tracks it;
// the keyboard gives lines, pages, top and bottom. The bar reports to its parent with WM_HSCROLL
// (WM_VSCROLL when vertical) and moves its thumb only when told to with SetScrollPos.
// A thumb dragged farther from the bar than twice its thickness goes back to where it was taken
// and comes along again when the pointer returns. The bar holds the mouse only while a button is
// down on it: a press elsewhere that reaches it (its release was lost) ends the drag there and
// goes on to the window under the pointer.
#include <algorithm>

#include "platform/user/dialogs/dialogs.h"
#include "platform/user/dialogs/internal/dialog_state.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/timers.h"
#include "platform/user/windows.h"

namespace platform::user::dialogs {

namespace {

constexpr UINT kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

bool Vertical(HWND hwnd) {
  return (hwnd->style & SBS_VERT) != 0;
}

// Lengths along the bar: the whole, an arrow (and the thumb, which is as long).
struct Layout {
  int length;
  int thickness;
  int arrow;
  int thumbStart;  // -1 when there is no room for a thumb
};

// The coordinate is signed: while the mouse is captured it can be negative, or larger than the bar
// is long.
int Along(HWND hwnd, LPARAM lParam) {
  return Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
}

Layout LayoutFor(HWND hwnd, const ControlData& c, int position) {
  const int width = hwnd->client.right - hwnd->client.left;
  const int height = hwnd->client.bottom - hwnd->client.top;
  Layout l = {};
  l.length = Vertical(hwnd) ? height : width;
  l.thickness = Vertical(hwnd) ? width : height;
  // Arrows are square until the bar is shorter than two of them, then each takes half of it.
  l.arrow = std::max(1, std::min(l.thickness, l.length / 2));
  // The shaft's free length is what remains after two arrows and a thumb. A bar 200 long and 16
  // thick has 152; with range 0 to 100, position 50 puts the thumb at 16 + 76 = 92. A bar 40 long
  // would have -8, so it gets no thumb.
  const int travel = l.length - 3 * l.arrow;
  l.thumbStart = -1;
  if (travel >= 0 && c.maximum > c.minimum) {
    const int offset = std::clamp(position, c.minimum, c.maximum) - c.minimum;
    l.thumbStart = l.arrow + offset * travel / (c.maximum - c.minimum);
  } else if (travel >= 0) {
    // An empty range leaves the thumb's place at the start of the shaft, but Paint draws no thumb
    // there and PartAt finds nothing to press.
    l.thumbStart = l.arrow;
  }
  return l;
}

RECT Span(HWND hwnd, const Layout& l, int from, int to) {
  return Vertical(hwnd) ? RECT{0, from, l.thickness, to} : RECT{from, 0, to, l.thickness};
}

void DrawArrow(HDC hdc, HWND hwnd, const Layout& l, int from, bool towardStart, bool pressed) {
  const RECT box = Span(hwnd, l, from, from + l.arrow);
  FrameRect(hdc, &box, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const RECT face = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  Draw3dBox(hdc, face, pressed);
  // A solid black triangle pointing away from the shaft.
  const int size = std::max(2, l.thickness / 4);
  const int shift = pressed ? 1 : 0;
  const int cx = (box.left + box.right) / 2 + shift, cy = (box.top + box.bottom) / 2 + shift;
  const COLORREF black = RGB(0, 0, 0);
  for (int i = 0; i < size; ++i) {
    // Each step draws a line reaching i pixels to either side of the centre, so i = 0 is the tip.
    // For size 4 the lines lie at -2, -1, 0, 1 when pointing to the start and at 2, 1, 0, -1 when
    // pointing to the end.
    const int at = towardStart ? -size / 2 + i : size / 2 - i;
    if (Vertical(hwnd))
      HLine(hdc, cx - i, cx + i + 1, cy + at, black);
    else
      VLine(hdc, cx + at, cy - i, cy + i + 1, black);
  }
}

void Paint(HWND hwnd, const ControlData& c) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == nullptr)
    return;
  // During a drag the thumb follows the mouse through trackPosition, while c.position waits for
  // the parent to call SetScrollPos.
  const int shown = c.track == Track::kThumb ? c.trackPosition : c.position;
  const Layout l = LayoutFor(hwnd, c, shown);
  RECT all;
  GetClientRect(hwnd, &all);
  HBRUSH brush = ControlColors(hwnd, hdc, CTLCOLOR_SCROLLBAR);
  FillRect(hdc, &all, brush);
  FrameRect(hdc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const bool pressedLine = c.pointerInside;
  if (c.track == Track::kPageLeft && c.pointerInside && l.thumbStart >= 0) {
    RECT r = Span(hwnd, l, l.arrow, l.thumbStart);
    // Trimmed by a pixel on both long sides so the shading does not cover the black frame.
    r = Vertical(hwnd) ? RECT{1, r.top, r.right - 1, r.bottom}
                       : RECT{r.left, 1, r.right, r.bottom - 1};
    FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
  } else if (c.track == Track::kPageRight && c.pointerInside && l.thumbStart >= 0) {
    RECT r = Span(hwnd, l, l.thumbStart + l.arrow, l.length - l.arrow);
    r = Vertical(hwnd) ? RECT{1, r.top, r.right - 1, r.bottom}
                       : RECT{r.left, 1, r.right, r.bottom - 1};
    FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
  }
  DrawArrow(hdc, hwnd, l, 0, true, c.track == Track::kLineLeft && pressedLine);
  DrawArrow(hdc, hwnd, l, l.length - l.arrow, false, c.track == Track::kLineRight && pressedLine);
  if (l.thumbStart >= 0 && IsWindowEnabled(hwnd) && c.maximum > c.minimum) {
    const RECT thumb = Span(hwnd, l, l.thumbStart, l.thumbStart + l.arrow);
    FrameRect(hdc, &thumb, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Draw3dBox(hdc, RECT{thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1}, false);
  }
  EndPaint(hwnd, &ps);
}

// The code goes in wParam, the position in the low word of lParam and the bar's handle in the high
// word. The position is therefore cut to 16 bits. SendMessage waits for the parent, which may move
// the thumb with SetScrollPos before this returns.
void Report(HWND hwnd, WORD code, int position) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr)
    return;
  SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, code,
              MAKELPARAM(static_cast<WORD>(position), HandleWordOf(hwnd)));
}

WORD CodeOf(Track track) {
  switch (track) {
    case Track::kLineLeft:
      return SB_LINELEFT;
    case Track::kLineRight:
      return SB_LINERIGHT;
    case Track::kPageLeft:
      return SB_PAGELEFT;
    // Stands for kPageRight: the callers deal with kNone and kThumb before they ask for a code.
    default:
      return SB_PAGERIGHT;
  }
}

// Where a point along the bar falls: an arrow, the shaft on either side of the thumb, the thumb.
Track PartAt(HWND hwnd, const ControlData& c, int at) {
  const Layout l = LayoutFor(hwnd, c, c.position);
  if (at < l.arrow)
    return Track::kLineLeft;
  if (at >= l.length - l.arrow)
    return Track::kLineRight;
  if (l.thumbStart < 0 || c.maximum <= c.minimum)
    return Track::kNone;
  if (at < l.thumbStart)
    return Track::kPageLeft;
  if (at >= l.thumbStart + l.arrow)
    return Track::kPageRight;
  return Track::kThumb;
}

int PositionForThumbAt(HWND hwnd, const ControlData& c, int thumbStart) {
  const Layout l = LayoutFor(hwnd, c, c.position);
  const int travel = l.length - 3 * l.arrow;
  if (travel <= 0)
    return c.minimum;
  const int offset = std::clamp(thumbStart - l.arrow, 0, travel);
  // The reverse of LayoutFor, where adding half of travel rounds to the nearest position. With
  // travel 152 and range 0 to 100, position 33 draws the thumb at offset 50, and 50 gives back 33;
  // plain division would give 32.
  return c.minimum + (offset * (c.maximum - c.minimum) + travel / 2) / travel;
}

// Whether a point of the client area is too far to the side of the bar for its thumb to follow.
bool TooFarAside(HWND hwnd, LPARAM lParam) {
  const int aside = Vertical(hwnd) ? GET_X_LPARAM(lParam) : GET_Y_LPARAM(lParam);
  const int thickness = Vertical(hwnd) ? hwnd->client.right - hwnd->client.left
                                       : hwnd->client.bottom - hwnd->client.top;
  const int margin = 2 * thickness;
  return aside < -margin || aside >= thickness + margin;
}

void Redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  // Paints at once instead of when the message loop gets to it, so a pressed arrow shows before
  // the parent starts on the report.
  UpdateWindow(hwnd);
}

// The button is up: the mouse is let go, the thumb's place reported.
void EndTracking(HWND hwnd, ControlData& c) {
  const Track track = c.track;
  c.track = Track::kNone;
  c.pointerInside = false;
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd)
    ReleaseCapture();
  Redraw(hwnd);
  if (track == Track::kThumb)
    Report(hwnd, SB_THUMBPOSITION, c.snappedBack ? c.trackStart : c.trackPosition);
  Report(hwnd, SB_ENDSCROLL, 0);
}

// Keys of both directions work whichever way the bar lies. The code answered for an unknown key
// has no meaning; callers go by `known`.
WORD KeyCode(WPARAM key, bool* known) {
  *known = true;
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      return SB_LINELEFT;
    case VK_RIGHT:
    case VK_DOWN:
      return SB_LINERIGHT;
    case VK_PRIOR:
      return SB_PAGELEFT;
    case VK_NEXT:
      return SB_PAGERIGHT;
    case VK_HOME:
      return SB_TOP;
    case VK_END:
      return SB_BOTTOM;
    default:
      *known = false;
      return SB_ENDSCROLL;
  }
}

}  // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlData& c = ControlOf(hwnd);
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFONT:
      c.font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      c.passUpOn = false;
      if (c.track != Track::kNone) {
        // A second press while the first is held: the release between was lost. The drag ends
        // as a release would end it; a press away from the bar is not the bar's.
        EndTracking(hwnd, c);
        if (!PointInClient(hwnd, lParam)) {
          c.passUpOn = true;
          PassMouseOn(hwnd, WM_LBUTTONDOWN, lParam);
          return 0;
        }
      }
      if ((hwnd->style & WS_TABSTOP) != 0 && GetFocus() != hwnd)
        SetFocus(hwnd);
      const int at = Along(hwnd, lParam);
      c.track = PartAt(hwnd, c, at);
      if (c.track == Track::kNone)
        return 0;
      SetCapture(hwnd);
      c.pointerInside = true;
      if (c.track == Track::kThumb) {
        c.trackPosition = c.trackStart = c.position;
        c.snappedBack = false;
        c.grabOffset = at - LayoutFor(hwnd, c, c.position).thumbStart;
        Redraw(hwnd);
        return 0;
      }
      Redraw(hwnd);
      Report(hwnd, CodeOf(c.track), 0);
      SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer) {
        if (c.track == Track::kNone || c.track == Track::kThumb) {
          KillTimer(hwnd, kRepeatTimer);
          return 0;
        }
        SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
        if (c.pointerInside)
          Report(hwnd, CodeOf(c.track), 0);
      }
      return 0;
    case WM_MOUSEMOVE: {
      if (c.track == Track::kNone)
        return 0;
      const int at = Along(hwnd, lParam);
      if (c.track == Track::kThumb) {
        c.snappedBack = TooFarAside(hwnd, lParam);
        const int position =
            c.snappedBack ? c.trackStart : PositionForThumbAt(hwnd, c, at - c.grabOffset);
        if (position != c.trackPosition) {
          c.trackPosition = position;
          Redraw(hwnd);
          Report(hwnd, SB_THUMBTRACK, position);
        }
        return 0;
      }
      const bool inside = PartAt(hwnd, c, at) == c.track;
      if (inside != c.pointerInside) {
        c.pointerInside = inside;
        Redraw(hwnd);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (c.track == Track::kNone) {
        // The release of a press passed on goes where the press went.
        if (c.passUpOn && !PointInClient(hwnd, lParam))
          PassMouseOn(hwnd, WM_LBUTTONUP, lParam);
        c.passUpOn = false;
        return 0;
      }
      EndTracking(hwnd, c);
      return 0;
    case WM_KILLFOCUS:
      // Losing the focus (a message box, another window) ends a drag: the mouse is let go.
      if (c.track != Track::kNone)
        EndTracking(hwnd, c);
      return 0;
    case WM_KEYDOWN: {
      bool known = false;
      const WORD code = KeyCode(wParam, &known);
      if (!known)
        return DefWindowProc(hwnd, message, wParam, lParam);
      Report(hwnd, code, 0);
      return 0;
    }
    case WM_KEYUP: {
      bool known = false;
      KeyCode(wParam, &known);
      if (!known)
        return DefWindowProc(hwnd, message, wParam, lParam);
      Report(hwnd, SB_ENDSCROLL, 0);
      return 0;
    }
    case WM_SETFOCUS:
      ControlTookFocus(hwnd);
      return 0;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd, c);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::user::dialogs

namespace {

using platform::user::dialogs::ControlData;

ControlData* BarOf(HWND hwnd, int bar) {
  WindowObject* w = WindowOf(hwnd);
  // Other controls keep their state in the same ControlData type, so the window procedure is what
  // tells a scroll bar from them. Null makes the four public calls below do nothing or answer 0.
  if (bar != SB_CTL || w == nullptr || w->proc != platform::user::dialogs::ScrollBarProc)
    return nullptr;
  return &platform::user::dialogs::ControlOf(hwnd);
}

}  // namespace

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
  ControlData* c = BarOf(hwnd, bar);
  if (c == nullptr)
    return 0;
  const int old = c->position;
  // Out-of-range positions go to the nearer end. The parent is not told, so it can call this from
  // its scroll handler without causing another report.
  c->position = std::clamp(position, c->minimum, std::max(c->minimum, c->maximum));
  if (redraw)
    InvalidateRect(hwnd, nullptr, FALSE);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ControlData* c = BarOf(hwnd, bar);
  return c != nullptr ? c->position : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw) {
  ControlData* c = BarOf(hwnd, bar);
  if (c == nullptr)
    return;
  c->minimum = minimum;
  // A maximum below the minimum becomes an empty range: 10 and 5 give 10 to 10, with the position
  // at 10 and no thumb drawn.
  c->maximum = std::max(minimum, maximum);
  // Keeps the position within the new range, even when the caller asks for no redraw.
  c->position = std::clamp(c->position, c->minimum, c->maximum);
  if (redraw)
    InvalidateRect(hwnd, nullptr, FALSE);
}

void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
  ControlData* c = BarOf(hwnd, bar);
  // Either pointer may be null when the caller wants one end; without a scroll bar both ends read
  // as 0.
  if (minimum != nullptr)
    *minimum = c != nullptr ? c->minimum : 0;
  if (maximum != nullptr)
    *maximum = c != nullptr ? c->maximum : 0;
}

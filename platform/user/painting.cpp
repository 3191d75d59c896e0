// Painting: contexts on windows, the update region, WM_PAINT and the erase that comes with it.
#include "platform/user/painting.h"

#include <algorithm>
#include <cstring>

#include "platform/base/trace.h"
#include "platform/gdi/gdi.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/messages.h"
#include "platform/user/windows.h"

namespace {

using platform::gdi::Region;

// Hands out drawing contexts clipped to the visible part of a window, and keeps for each window an
// update region with an erase flag and a frame flag. The invalidating functions add to that state,
// WindowNeedingPaint searches the window tree for it, UpdateWindow sends WM_PAINT for it, and
// BeginPaint takes and clears it before sending WM_NCPAINT and WM_ERASEBKGND. Contexts from GetDC
// and BeginPaint go back through ReleaseDC and EndPaint, which delete them and report the changed
// pixels. DrawText stands apart: it splits text into lines, then measures or draws them.
RECT Offset(RECT r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The part of a window's client area that can be seen through its parents, less its children
// when it clips them, in the window's client coordinates.
Region VisibleClientRegion(HWND hwnd) {
  // The handle is not tested here; ClientDC has already done so.
  WindowObject* w = WindowOf(hwnd);
  Region region(RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
  const POINT mine = ClientOriginInTopSurface(hwnd);
  for (WindowObject* p = WindowOf(w->parent); p != nullptr; p = WindowOf(p->parent)) {
    // Both origins are on the top-level surface, so their difference moves the parent's area into
    // this window's coordinates: a parent at (10, 10) and a child at (30, 40) give an offset of
    // (-20, -30).
    const POINT theirs = ClientOriginInTopSurface(p);
    region.Intersect(
        Offset(RECT{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top},
               theirs.x - mine.x, theirs.y - mine.y));
  }
  if ((w->style & WS_CLIPCHILDREN) != 0) {
    // A child's window rectangle is already in this window's client coordinates, so it is
    // subtracted without an offset.
    for (HWND c = GetWindow(hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
      if (c->visible)
        region.Subtract(c->window);
  }
  return region;
}

// The limit is in client coordinates and narrows the visible region further; null leaves just the
// visible region.
HDC ClientDC(HWND hwnd, const Region* limit) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || w->remote != 0)
    return nullptr;
  WindowObject* top = WindowOf(TopLevelOf(hwnd));
  if (top == nullptr)
    return nullptr;
  // The desktop draws on a surface of its own, composed on first use, while its width is still 0.
  if (top == DesktopHandle()) {
    UserState& u = User();
    if (u.desktop.width == 0)
      ComposeDesktopSurface();
    return platform::gdi::CreateSurfaceDC(&u.desktop, w->client);
  }
  // This must come before top->surface is used below.
  EnsureSurface(top);
  const POINT at = ClientOriginInTopSurface(hwnd);
  const RECT area = {at.x, at.y, at.x + (w->client.right - w->client.left),
                     at.y + (w->client.bottom - w->client.top)};
  Region clip = VisibleClientRegion(hwnd);
  if (limit != nullptr)
    clip.Intersect(*limit);
  HDC hdc = platform::gdi::CreateSurfaceDC(top->surface.get(), area, &clip);
  platform::gdi::SetTraceSurface(hdc, top->traceSurface);
  return hdc;
}

bool HasNonClientArea(const WindowObject* w) {
  return w->window.left != w->client.left || w->window.top != w->client.top ||
         w->window.right != w->client.right || w->window.bottom != w->client.bottom;
}

// The parent's paint draws over the children it does not clip: whatever of them lies in `rect`
// (the parent's client coordinates; null: all of it) is painted again after it, frames included.
void InvalidateChildren(HWND hwnd, const RECT* rect, bool erase) {
  for (HWND c = GetWindow(hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!c->visible)
      continue;
    // A null rectangle means the whole parent is painted again, so the child is invalidated with
    // its frame and, through InvalidateWhole, its own children.
    if (rect == nullptr) {
      InvalidateWhole(c, erase, true);
      continue;
    }
    // The frame is tested apart from the client area, since the rectangle may touch only the
    // frame; InvalidateRect would then find nothing to add.
    if (HasNonClientArea(c) &&
        !platform::gdi::IsRectEmpty(platform::gdi::IntersectRects(*rect, c->window)))
      c->framePending = true;
    // Moves the rectangle into the child's client coordinates: (35, 45, 60, 60) over a client area
    // at (30, 40) becomes (5, 5, 30, 20). InvalidateRect clips it and goes on to the
    // grandchildren.
    RECT r = Offset(*rect, -c->client.left, -c->client.top);
    InvalidateRect(c, &r, erase ? TRUE : FALSE);
  }
}

// The paint line of the trace: the client area's size and the update rectangle.
void TracePaint(HWND hwnd, HDC hdc, const RECT& update) {
  const char* surface = platform::gdi::TraceSurfaceOf(hdc);
  if (surface[0] == '\0' || !platform::trace::Enabled())
    return;
  const WindowObject* w = WindowOf(hwnd);
  using platform::trace::Decimal;
  platform::trace::Line({"paint", surface, Decimal(w->client.right - w->client.left),
                         Decimal(w->client.bottom - w->client.top), Decimal(update.left),
                         Decimal(update.top), Decimal(update.right), Decimal(update.bottom)});
}

// A pending frame is enough without an update region, because it is BeginPaint that sends
// WM_NCPAINT.
bool NeedsPaint(const WindowObject* w) {
  return !w->update.IsEmpty() || w->framePending;
}

}  // namespace

HDC GetDC(HWND hwnd) {
  if (hwnd == nullptr)
    hwnd = DesktopHandle();
  return ClientDC(hwnd, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || w->remote != 0)
    return nullptr;
  WindowObject* top = WindowOf(TopLevelOf(hwnd));
  if (top == nullptr || top == DesktopHandle())
    return GetDC(hwnd);
  EnsureSurface(top);
  const POINT at = WindowOriginInTopSurface(hwnd);
  const RECT area = {at.x, at.y, at.x + (w->window.right - w->window.left),
                     at.y + (w->window.bottom - w->window.top)};
  return platform::gdi::CreateSurfaceDC(top->surface.get(), area);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (hdc == nullptr)
    return 0;
  DeleteDC(hdc);
  NotifyPixelsChanged(TopLevelOf(hwnd));
  return 1;
}

// Unlike InvalidateRect, this does not look at the window's own visibility or WS_CLIPCHILDREN, and
// visible children are invalidated in either case. The flags are only set here, so passing false
// leaves an earlier request standing.
void InvalidateWhole(HWND hwnd, bool erase, bool frame) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return;
  const RECT all = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  if (all.right > 0 && all.bottom > 0)
    w->update.Add(all);
  if (erase)
    w->erasePending = true;
  if (frame)
    w->framePending = true;
  InvalidateChildren(hwnd, nullptr, erase);
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || w->remote != 0)
    return FALSE;
  // A hidden window records nothing, yet the call succeeds.
  if (!w->visible)
    return TRUE;
  RECT all = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  RECT r = rect != nullptr ? platform::gdi::IntersectRects(*rect, all) : all;
  // A rectangle outside the client area returns before the erase flag is touched.
  if (platform::gdi::IsRectEmpty(r))
    return TRUE;
  w->update.Add(r);
  if (erase)
    w->erasePending = true;
  // The clipped rectangle is passed on, so children are repainted only where the parent will be.
  if ((w->style & WS_CLIPCHILDREN) == 0)
    InvalidateChildren(hwnd, &r, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return FALSE;
  // Null drops the frame request as well. A rectangle covers only client pixels, so that branch
  // leaves framePending alone and drops the erase request once nothing remains to paint.
  if (rect == nullptr) {
    w->update.Clear();
    w->erasePending = false;
    w->framePending = false;
  } else {
    w->update.Subtract(*rect);
    if (w->update.IsEmpty())
      w->erasePending = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return FALSE;
  if (rect != nullptr)
    *rect = w->update.Bounds();
  if (erase && w->erasePending && !w->update.IsEmpty()) {
    HDC hdc = ClientDC(hwnd, &w->update);
    if (hdc != nullptr) {
      // The flag is cleared only if the handler says it erased; otherwise BeginPaint asks again.
      // The update region itself stays as it is.
      if (SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0)
        w->erasePending = false;
      ReleaseDC(hwnd, hdc);
    }
  }
  return w->update.IsEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return FALSE;
  if (w->visible && !w->iconic && NeedsPaint(w))
    SendMessage(hwnd, WM_PAINT, 0, 0);
  // Children come after their parent, so what they paint lands on top of its output. Each child is
  // checked for itself, whether or not the parent needed painting.
  for (HWND c = GetWindow(hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    UpdateWindow(c);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || paint == nullptr)
    return nullptr;
  std::memset(paint, 0, sizeof *paint);
  // The state is copied and cleared before any message goes out, so what a handler invalidates
  // meanwhile stays recorded for the next WM_PAINT.
  const Region update = w->update;
  const bool erase = w->erasePending;
  const bool frame = w->framePending;
  w->update.Clear();
  w->erasePending = false;
  w->framePending = false;
  // The frame first, as the system paints it before the client area: a parent's repaint may have
  // drawn over it.
  if (frame)
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
  // The WM_NCPAINT handler may have destroyed the window, so the handle is looked up again.
  if (WindowOf(hwnd) == nullptr)
    return nullptr;
  // The saved copy is the limit, since w->update has been cleared. If only the frame was pending
  // the copy is empty, and no erase is sent.
  HDC hdc = ClientDC(hwnd, &update);
  if (hdc == nullptr)
    return nullptr;
  paint->hdc = hdc;
  paint->rcPaint = update.Bounds();
  TracePaint(hwnd, hdc, paint->rcPaint);
  paint->fErase = FALSE;
  // fErase ends up TRUE when the handler returned 0, which leaves the erasing to the caller.
  if (erase && !update.IsEmpty())
    paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
  return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (paint == nullptr || paint->hdc == nullptr)
    return FALSE;
  // The update region needs no change here, as BeginPaint has already cleared it.
  ReleaseDC(hwnd, paint->hdc);
  return TRUE;
}

namespace {

HWND NeedingPaintBelow(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  // A hidden or minimized window hides its whole subtree from the search, even children with
  // pending updates.
  if (w == nullptr || !w->visible || w->iconic)
    return nullptr;
  if (NeedsPaint(w))
    return hwnd;
  for (HWND c = GetWindow(hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    HWND found = NeedingPaintBelow(c);
    if (found != nullptr)
      return found;
  }
  return nullptr;
}

}  // namespace

HWND WindowNeedingPaint(HWND filter) {
  // The search answers the filter window first if it needs painting, so any other result means
  // that only a descendant does, and that does not count.
  if (filter != nullptr)
    return NeedingPaintBelow(filter) == filter ? filter : nullptr;
  UserState& u = User();
  for (int i = 0; i < u.zCount; ++i) {
    HWND found = NeedingPaintBelow(u.zOrder[i]);
    if (found != nullptr)
      return found;
  }
  return nullptr;
}

namespace {

// start points into the caller's text and is not terminated at length, so the two must be used
// together.
struct Line {
  const char* start;
  int length;
};

// Measures the text as it will appear: "&File" as "File" and "A&&B" as "A&B". Text beyond
// kWindowTextSize - 1 characters is not measured.
int PlainWidth(HDC hdc, const char* text, int length, bool prefix) {
  char plain[kWindowTextSize];
  int n = 0;
  for (int i = 0; i < length && n < kWindowTextSize - 1; ++i) {
    if (prefix && text[i] == '&') {
      if (i + 1 < length && text[i + 1] == '&')
        ++i;
      else
        continue;
    }
    plain[n++] = text[i];
  }
  SIZE size = {0, 0};
  GetTextExtentPoint(hdc, plain, n, &size);
  return size.cx;
}

}  // namespace

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
  if (hdc == nullptr || text == nullptr || rect == nullptr)
    return 0;
  if (count < 0)
    count = static_cast<int>(std::strlen(text));
  const bool prefix = (format & DT_NOPREFIX) == 0;
  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
  const int width = rect->right - rect->left;
  Line lines[32];
  int lineCount = 0;
  const char* p = text;
  const char* end = text + count;
  // The test includes end, so empty text still makes one line, and "a\n" makes two, the second
  // empty. Text after 32 lines is neither measured nor drawn.
  while (p <= end && lineCount < 32) {
    const char* lineEnd = p;
    if ((format & DT_SINGLELINE) != 0) {
      lineEnd = end;
    } else {
      while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
      if ((format & DT_WORDBREAK) != 0) {
        // Break at the last blank that keeps the line inside the rectangle.
        const char* fit = lineEnd;
        // Each pass gives up the last word and measures again. A single word wider than the
        // rectangle has no blank to break at and is kept whole.
        while (fit > p && PlainWidth(hdc, p, static_cast<int>(fit - p), prefix) > width) {
          const char* blank = fit - 1;
          while (blank > p && *blank != ' ') --blank;
          if (blank == p)
            break;
          fit = blank;
        }
        lineEnd = fit;
      }
    }
    lines[lineCount++] = {p, static_cast<int>(lineEnd - p)};
    if (lineEnd >= end)
      break;
    // Skips one separator: "\r\n" counts as a single line break, and the blank at a word break
    // does not start the next line.
    p = lineEnd;
    if (*p == '\r')
      ++p;
    if (p < end && *p == '\n')
      ++p;
    else if (*p == ' ')
      ++p;
  }
  const int total = lineCount * lineHeight;
  // Measuring changes only the right and bottom edges and returns before anything is drawn.
  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (int i = 0; i < lineCount; ++i)
      widest = std::max(widest, PlainWidth(hdc, lines[i].start, lines[i].length, prefix));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  int y = rect->top;
  if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0)
    y = rect->top + ((rect->bottom - rect->top) - lineHeight) / 2;
  else if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0)
    y = rect->bottom - lineHeight;
  const COLORREF color = GetTextColor(hdc);
  // x and y are worked out as each line's top-left corner, so the caller's alignment is set aside
  // and restored at the end.
  const UINT oldAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
  for (int i = 0; i < lineCount; ++i, y += lineHeight) {
    const int w = PlainWidth(hdc, lines[i].start, lines[i].length, prefix);
    int x = rect->left;
    if ((format & DT_CENTER) != 0)
      x = rect->left + (width - w) / 2;
    else if ((format & DT_RIGHT) != 0)
      x = rect->right - w;
    // DrawTextWithPrefix is given no length, so the line is copied and terminated, cut to the
    // buffer's size if longer.
    char buffer[kWindowTextSize];
    const int n = std::min(lines[i].length, kWindowTextSize - 1);
    std::memcpy(buffer, lines[i].start, static_cast<size_t>(n));
    buffer[n] = '\0';
    if (prefix) {
      const int bkMode = GetBkMode(hdc);
      DrawTextWithPrefix(hdc, x, y, buffer, color);
      SetBkMode(hdc, bkMode);
    } else {
      TextOut(hdc, x, y, buffer, n);
    }
  }
  SetTextAlign(hdc, oldAlign);
  return total;
}

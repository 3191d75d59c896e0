// Placement: the show commands, minimize, maximize and restore, moving and sizing, the z-order
// with its topmost band, activation.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/user_trace.h"
#include "platform/user/windows.h"

// Moves, sizes, shows, hides, restacks and activates windows. ShowWindow turns a command into
// state flags on the window and then calls SetWindowPos, whose worker PlaceWindow lets the window
// procedure edit the request before it stores the rectangle, restacks, repaints and perhaps
// activates. The stacking order is a packed array in the shared UserState with the frontmost
// window at index 0; only windows without a parent are put there. Sent messages can run code that
// destroys the window or changes activation, so handles are looked up again after many of the
// sends.
void RemoveFromZOrder(HWND hwnd) {
  UserState& u = User();
  int to = 0;
  // Compacts in place and keeps the order: taking B out of [A, B, C] leaves [A, C] and a count of
  // 2. A window that is not listed changes nothing.
  for (int i = 0; i < u.zCount; ++i)
    if (u.zOrder[i] != hwnd)
      u.zOrder[to++] = u.zOrder[i];
  u.zCount = to;
}

namespace {

bool IsTopmost(HWND hwnd) {
  return (hwnd->exStyle & WS_EX_TOPMOST) != 0;
}

// The window must already be out of the list, or it would appear twice. When the list is full the
// window is left out without any report to the caller.
void InsertAt(HWND hwnd, int position) {
  UserState& u = User();
  if (u.zCount >= kMaxWindows)
    return;
  position = std::clamp(position, 0, u.zCount);
  // Shifting starts at the end so that no entry is overwritten before it is copied. For position 1
  // in [A, B, C], C moves to 3 and B to 2, which frees index 1.
  for (int i = u.zCount; i > position; --i) u.zOrder[i] = u.zOrder[i - 1];
  u.zOrder[position] = hwnd;
  ++u.zCount;
}

// Counts the unbroken run of topmost windows at the front. The result is 0 for an empty list and
// zCount when every window is topmost, and both are valid insert positions.
int FirstNonTopmost() {
  UserState& u = User();
  int i = 0;
  while (i < u.zCount && IsTopmost(u.zOrder[i])) ++i;
  return i;
}

// Owned windows stay above their owner: after moving a window, lift the windows it owns too.
void LiftOwned(HWND owner) {
  UserState& u = User();
  for (int i = u.zCount - 1; i >= 0; --i) {
    HWND w = u.zOrder[i];
    if (w->owner == owner) {
      RemoveFromZOrder(w);
      // The owner's index is searched after the removal because the removal may have shifted it.
      // Inserting at that index pushes the owner one place back, so [O, W] becomes [W, O].
      int at = 0;
      for (int j = 0; j < u.zCount; ++j)
        if (u.zOrder[j] == owner) {
          at = j;
          break;
        }
      // A topmost window with an ordinary owner goes to the very front, since a place just before
      // its owner could lie behind other ordinary windows.
      if (IsTopmost(w) && !IsTopmost(owner))
        at = 0;
      InsertAt(w, at);
    }
  }
}

}  // namespace

// The window is removed first, so the positions below are counted in the list without it.
// HWND_TOPMOST and HWND_NOTOPMOST also change the style bit, which is what later HWND_TOP calls
// consult to choose the band.
void InsertInZOrder(HWND hwnd, HWND after) {
  UserState& u = User();
  RemoveFromZOrder(hwnd);
  if (after == HWND_TOPMOST) {
    hwnd->exStyle |= WS_EX_TOPMOST;
    InsertAt(hwnd, 0);
  } else if (after == HWND_NOTOPMOST) {
    hwnd->exStyle &= ~WS_EX_TOPMOST;
    InsertAt(hwnd, FirstNonTopmost());
  } else if (after == HWND_TOP) {
    // In [T1, T2, A, B] with two topmost windows, raising B puts it at index 2, in front of A but
    // behind T2. Raising T2 puts it at index 0.
    InsertAt(hwnd, IsTopmost(hwnd) ? 0 : FirstNonTopmost());
  } else if (after == HWND_BOTTOM) {
    InsertAt(hwnd, u.zCount);
  } else {
    // If the window to follow is not in the list, this start value places the new one at the back.
    int at = u.zCount;
    for (int i = 0; i < u.zCount; ++i)
      if (u.zOrder[i] == after) {
        at = i + 1;
        break;
      }
    // A window placed behind a topmost window joins the band only if it is topmost itself.
    if (!IsTopmost(hwnd))
      at = std::max(at, FirstNonTopmost());
    InsertAt(hwnd, at);
  }
  LiftOwned(hwnd);
}

// Only windows without a parent get a surface here. CreateWindowEx calls this before WM_CREATE and
// PlaceWindow after each change; an unchanged size returns early, without a display notification.
void EnsureSurface(WindowObject* w) {
  if (w->parent != nullptr)
    return;
  // A window may have width or height 0, but its surface is kept at least one pixel each way.
  const int width = std::max<int>(1, w->window.right - w->window.left);
  const int height = std::max<int>(1, w->window.bottom - w->window.top);
  if (!w->surface) {
    w->surface = std::make_unique<platform::gdi::Surface>(
        width, height, platform::gdi::PixelFromColor(GetSysColor(COLOR_BTNFACE)));
  } else if (w->surface->width != width || w->surface->height != height) {
    // Keep what is drawn where the old and new pictures overlap.
    w->surface->ResizeKeeping(width, height,
                              platform::gdi::PixelFromColor(GetSysColor(COLOR_BTNFACE)));
  } else {
    return;
  }
  // The pixels may have moved: the display must not show the old ones.
  NotifyPixelsChanged(w);
}

// Icons of minimized windows line up along the bottom of the desktop from the left.
RECT IconRect(int slot) {
  const int spacing = GetSystemMetrics(SM_CXICONSPACING);
  const int icon = GetSystemMetrics(SM_CXICON);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Centres the icon in its cell. With a spacing of 75 and an icon of 32, slot 2 gives 150 + 21 =
  // 171. A negative slot counts as slot 0.
  const int x = std::max(0, slot) * spacing + (spacing - icon) / 2;
  const int y = screenHeight - GetSystemMetrics(SM_CYICONSPACING) + 8;
  return RECT{x, y, x + icon, y + icon};
}

// Picks the lowest number no minimized window holds, so gaps are filled again: with slots 0 and 2
// taken the answer is 1.
int FreeIconSlot() {
  UserState& u = User();
  for (int slot = 0; slot < kMaxWindows; ++slot) {
    bool used = false;
    for (const WindowObject& w : u.windows)
      if (w.inUse && w.iconic && w.iconSlot == slot)
        used = true;
    if (!used)
      return slot;
  }
  return 0;
}

void ActivateWindow(HWND hwnd, WORD how) {
  UserState& u = User();
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || w->parent != nullptr || w->remote != 0)
    return;
  // Activating the active window again only raises it; no activation messages are repeated.
  if (u.active == hwnd) {
    InsertInZOrder(hwnd, HWND_TOP);
    return;
  }
  HWND old = u.active;
  // The old window hears of its loss while u.active still names it. Its handlers may destroy it,
  // hence the second lookup before NotifyWindowChanged.
  if (old != nullptr && WindowOf(old) != nullptr) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
  }
  u.active = hwnd;
  InsertInZOrder(hwnd, HWND_TOP);
  if (old != nullptr && WindowOf(old) != nullptr)
    NotifyWindowChanged(old);  // no longer the active one
  NotifyWindowChanged(hwnd);
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  // The WM_NCACTIVATE handler may have activated another window, and then a WM_ACTIVATE for this
  // one would be out of date.
  if (u.active != hwnd)
    return;
  // The low word says how the window was activated and the high word is 1 when it is minimized.
  const WPARAM state = static_cast<WPARAM>(MAKELONG(how, w->iconic ? 1 : 0));
  SendMessage(hwnd, WM_ACTIVATE, state, reinterpret_cast<LPARAM>(old));
}

namespace {

// Shows, hides, moves, sizes and restacks a window with the messages Windows sends for it.
bool PlaceWindow(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || w == DesktopHandle())
    return false;
  UserState& u = User();
  WINDOWPOS pos = {hwnd, insertAfter, x, y, cx, cy, flags};
  // Showing a visible window or hiding a hidden one drops the flag, so that shown and hidden below
  // stand for real changes and cause no needless repaint.
  if ((flags & SWP_SHOWWINDOW) != 0 && w->visible)
    pos.flags &= ~SWP_SHOWWINDOW;
  if ((flags & SWP_HIDEWINDOW) != 0 && !w->visible)
    pos.flags &= ~SWP_HIDEWINDOW;
  // The handler receives the address of pos and may change place, size, order or flags. From here
  // on the request is read from pos, not from the parameters.
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if (WindowOf(hwnd) == nullptr)
    return false;
  flags = pos.flags;
  const RECT before = w->window;
  RECT after = before;
  if ((flags & SWP_NOMOVE) == 0) {
    // The far edges come first because they need the old left and top. Moving 10..110 to x = 50
    // gives right = 50 + 100 = 150; with left set first the width would come out as 60.
    after.right = pos.x + (after.right - after.left);
    after.bottom = pos.y + (after.bottom - after.top);
    after.left = pos.x;
    after.top = pos.y;
  }
  if ((flags & SWP_NOSIZE) == 0) {
    after.right = after.left + std::max(0, pos.cx);
    after.bottom = after.top + std::max(0, pos.cy);
  }
  const bool moved = after.left != before.left || after.top != before.top;
  const bool sized = (after.right - after.left) != (before.right - before.left) ||
                     (after.bottom - after.top) != (before.bottom - before.top);
  w->window = after;
  UpdateClientRect(w);
  if (moved || sized)
    TraceWindowPlace(*w);
  // The icon's or the maximized rectangle must not replace the one to restore. ShowWindow
  // therefore sets iconic or zoomed before it calls SetWindowPos.
  if (!w->iconic && !w->zoomed)
    w->normal = w->window;
  if ((flags & SWP_NOZORDER) == 0 && w->parent == nullptr)
    InsertInZOrder(hwnd, pos.hwndInsertAfter);
  const bool shown = (flags & SWP_SHOWWINDOW) != 0;
  const bool hidden = (flags & SWP_HIDEWINDOW) != 0;
  if (shown)
    w->visible = true;
  if (hidden) {
    w->visible = false;
    w->update.Clear();
    w->erasePending = false;
  }
  EnsureSurface(w);
  const bool redraw = (flags & SWP_NOREDRAW) == 0;
  if (w->visible && (shown || sized || (flags & SWP_FRAMECHANGED) != 0)) {
    const WindowObject* cls = w;
    const UINT classStyle = u.classes[cls->classIndex].wc.style;
    // A mere frame change invalidates the content only for classes that have one of the redraw
    // styles.
    if (shown || (classStyle & (CS_HREDRAW | CS_VREDRAW)) != 0 || sized)
      InvalidateWhole(hwnd, true, true);
    if (redraw && !w->iconic) {
      w->framePending = false;
      SendMessage(hwnd, WM_NCPAINT, 1, 0);
      if (w->erasePending && WindowOf(hwnd) != nullptr) {
        HDC hdc = GetDC(hwnd);
        if (hdc != nullptr) {
          const platform::gdi::Region region = w->update;
          platform::gdi::SetSurfaceDCClip(hdc, &region);
          // A nonzero answer means the handler erased the background. After zero, erasePending
          // stays set and the erase is still owed.
          if (SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0)
            w->erasePending = false;
          ReleaseDC(hwnd, hdc);
        }
      }
    }
  } else if (w->visible && moved && w->parent != nullptr) {
    // A moved child must be drawn again at its new place. A moved top-level window has its own
    // surface, which moves with it, so it needs no repaint.
    InvalidateWhole(hwnd, true, true);
  }
  if (w->parent != nullptr && (moved || sized || hidden)) {
    // The parent shows again where a child was.
    InvalidateRect(w->parent, &before, TRUE);
  }
  if (WindowOf(hwnd) == nullptr)
    return false;
  // The flags sent with WM_WINDOWPOSCHANGED tell what really changed: a request for the size the
  // window already had is reported with SWP_NOSIZE.
  if (!moved)
    pos.flags |= SWP_NOMOVE;
  if (!sized)
    pos.flags |= SWP_NOSIZE;
  pos.x = after.left;
  pos.y = after.top;
  pos.cx = after.right - after.left;
  pos.cy = after.bottom - after.top;
  if (w->parent == nullptr && (flags & SWP_NOACTIVATE) == 0 && w->visible && !hidden)
    ActivateWindow(hwnd, WA_ACTIVE);
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  NotifyWindowChanged(hwnd);
  return true;
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return PlaceWindow(hwnd, insertAfter, x, y, cx, cy, flags) ? TRUE : FALSE;
}

// Neither restacks nor activates. Without repaint, only the immediate frame and background drawing
// is skipped; a resized visible window is still invalidated.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is not passed, so a visible top-level window is activated as well as raised.
BOOL BringWindowToTop(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return FALSE;
  if (w->remote != 0)
    return RemoteSetFocus(hwnd) ? TRUE : FALSE;
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL IsIconic(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return FALSE;
  if (w->remote != 0) {
    BOOL iconic = FALSE;
    RemoteIsIconic(hwnd, &iconic);
    return iconic;
  }
  return w->iconic ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  return w != nullptr && w->zoomed ? TRUE : FALSE;
}

// Every ancestor must be visible too: a visible control in a hidden dialog answers FALSE.
BOOL IsWindowVisible(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  while (w != nullptr) {
    if (!w->visible)
      return FALSE;
    if (w->parent == nullptr)
      return TRUE;
    w = WindowOf(w->parent);
  }
  return FALSE;
}

namespace {

// Takes the frontmost window that is local, visible, enabled, not minimized and not being
// destroyed. Null means there is no candidate.
HWND OtherWindowToActivate(HWND leaving) {
  UserState& u = User();
  for (int i = 0; i < u.zCount; ++i) {
    WindowObject* c = WindowOf(u.zOrder[i]);
    if (c != nullptr && c != leaving && c->visible && c->enabled && !c->iconic && c->remote == 0 &&
        !c->destroying)
      return c;
  }
  return nullptr;
}

}  // namespace

// The answer tells whether the window was visible before the call, not whether the command worked.
BOOL ShowWindow(HWND hwnd, int command) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || w == DesktopHandle())
    return FALSE;
  if (w->remote != 0) {
    BOOL wasVisible = FALSE;
    RemoteShowWindow(hwnd, command, &wasVisible);
    return wasVisible;
  }
  UserState& u = User();
  const BOOL wasVisible = w->visible ? TRUE : FALSE;
  const bool top = w->parent == nullptr;
  switch (command) {
    case SW_HIDE: {
      if (!w->visible)
        return wasVisible;
      SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
      // Read before SetWindowPos, whose message handlers may change the active window.
      const bool wasActive = u.active == hwnd;
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (u.focus == hwnd || IsChild(hwnd, u.focus))
        SetFocus(nullptr);
      if (wasActive) {
        HWND next = OtherWindowToActivate(hwnd);
        if (next != nullptr)
          ActivateWindow(next, WA_ACTIVE);
      }
      return wasVisible;
    }
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: {
      if (!top)
        return wasVisible;
      if (!w->visible)
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      UINT flags = SWP_SHOWWINDOW | SWP_FRAMECHANGED;
      if (command != SW_SHOWMINIMIZED)
        flags |= SWP_NOACTIVATE;
      // A window that is already minimized keeps its slot and its restore rectangle.
      if (!w->iconic) {
        // For a maximized window normal already holds the size to restore, and its present
        // rectangle would overwrite that.
        if (!w->zoomed)
          w->normal = w->window;
        w->iconic = true;
        w->iconSlot = FreeIconSlot();
        if (u.focus == hwnd || IsChild(hwnd, u.focus))
          SetFocus(nullptr);
      }
      const RECT icon = IconRect(w->iconSlot);
      SetWindowPos(hwnd, HWND_TOP, icon.left, icon.top, icon.right - icon.left,
                   icon.bottom - icon.top, flags);
      if (command == SW_MINIMIZE && u.active == hwnd) {
        HWND next = OtherWindowToActivate(hwnd);
        if (next != nullptr)
          ActivateWindow(next, WA_ACTIVE);
      }
      return wasVisible;
    }
    case SW_SHOWMAXIMIZED: {
      if (!top)
        return wasVisible;
      if (!w->visible)
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!w->iconic && !w->zoomed)
        w->normal = w->window;
      // Handlers run inside SetWindowPos and may alter normal, so the restore rectangle is saved
      // here and put back afterwards.
      const RECT keep = w->normal;
      w->iconic = false;
      w->iconSlot = -1;
      w->zoomed = true;
      const NonClientMetrics m = MetricsFor(w->style, w->exStyle, w->menu != nullptr);
      // The frame is pushed past the screen edges. On a 640 by 480 screen with a frame of 4 the
      // window starts at -4, -4 and measures 648 by 488.
      SetWindowPos(hwnd, HWND_TOP, -m.frame, -m.frame, GetSystemMetrics(SM_CXSCREEN) + 2 * m.frame,
                   GetSystemMetrics(SM_CYSCREEN) + 2 * m.frame, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
      w->normal = keep;
      return wasVisible;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE: {
      if (!w->visible)
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      UINT flags = SWP_SHOWWINDOW;
      if (command == SW_SHOWNOACTIVATE)
        flags |= SWP_NOACTIVATE;
      if (w->iconic || w->zoomed) {
        // Answering 0 to WM_QUERYOPEN refuses the restore. The question comes before any state is
        // changed, so a refusing window stays minimized.
        if (w->iconic && SendMessage(hwnd, WM_QUERYOPEN, 0, 0) == 0)
          return wasVisible;
        const RECT r = w->normal;
        // Both flags are cleared before SetWindowPos, so that PlaceWindow records the restored
        // rectangle as normal again.
        w->iconic = false;
        w->iconSlot = -1;
        w->zoomed = false;
        SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     flags | SWP_FRAMECHANGED);
        // A window that stayed active while minimized takes the keyboard back.
        if (WindowOf(hwnd) != nullptr && u.active == hwnd && u.focus == nullptr)
          SetFocus(hwnd);
      } else {
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
      }
      return wasVisible;
    }
    case SW_SHOW:
    case SW_SHOWNA:
    default: {
      if (w->visible && command == SW_SHOWNA)
        return wasVisible;
      if (!w->visible)
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
      // SW_SHOWNA and child windows leave activation and stacking alone. SW_SHOW on a top-level
      // window raises and activates it even if it was already visible.
      if (command == SW_SHOWNA || !top)
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
      return wasVisible;
    }
  }
}

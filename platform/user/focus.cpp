// The focus and the active window: which window takes the keys, which top-level window is active,
// and where activation goes when the active window is destroyed.
#include "platform/user/internal/user_state.h"
#include "platform/user/messages.h"
#include "platform/user/windows.h"

namespace {

// The next top-level window to activate when `leaving` goes away or is minimized.
HWND NextToActivate(HWND leaving) {
  UserState& u = User();
  WindowObject* w = WindowOf(leaving);
  // A usable owner comes before the zOrder search, so closing a dialog goes back to the window
  // that owns it.
  if (w != nullptr && w->owner != nullptr) {
    WindowObject* owner = WindowOf(w->owner);
    if (owner != nullptr && owner->visible && owner->enabled && !owner->destroying)
      return owner;
  }
  for (int i = 0; i < u.zCount; ++i) {
    WindowObject* c = WindowOf(u.zOrder[i]);
    if (c != nullptr && c != leaving && c->visible && c->enabled && !c->iconic && !c->destroying)
      return c;
  }
  return nullptr;
}

}  // namespace

void PassActivationOn(HWND leaving) {
  UserState& u = User();
  HWND next = NextToActivate(leaving);
  if (next != nullptr) {
    ActivateWindow(next, WA_ACTIVE);
    return;
  }
  // With no successor, the leaving window is told directly that it is inactive, and both the
  // active window and the focus end up null.
  SendMessage(leaving, WM_NCACTIVATE, FALSE, 0);
  SendMessage(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
  u.active = nullptr;
  if (u.focus != nullptr) {
    HWND old = u.focus;
    // Cleared before the send, so a WM_KILLFOCUS handler that calls GetFocus already sees null.
    u.focus = nullptr;
    SendMessage(old, WM_KILLFOCUS, 0, 0);
  }
}

HWND SetFocus(HWND hwnd) {
  UserState& u = User();
  WindowObject* w = WindowOf(hwnd);
  if (w != nullptr && w->remote != 0) {
    RemoteSetFocus(hwnd);
    return nullptr;
  }
  HWND old = u.focus;
  // Null is a valid argument and takes the focus from every window; a non-null handle without a
  // window object changes nothing.
  if (hwnd != nullptr && w == nullptr)
    return nullptr;
  if (hwnd == old)
    return old;
  if (w != nullptr) {
    HWND top = TopLevelOf(hwnd);
    // A window inside a minimized top-level window can't take the focus; the present holder keeps
    // it.
    if (WindowOf(top) != nullptr && WindowOf(top)->iconic)
      return old;
    if (u.active != top)
      ActivateWindow(top, WA_ACTIVE);
    // Activation can itself move the focus to hwnd; going on would send it a second WM_SETFOCUS.
    if (u.focus == hwnd)
      return old;
    // Read again because activation may have changed the holder, and WM_KILLFOCUS must go to the
    // current one.
    old = u.focus;
  }
  u.focus = hwnd;
  if (old != nullptr && WindowOf(old) != nullptr)
    SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // A WM_KILLFOCUS handler may have set the focus elsewhere; hwnd is then not told that it has it.
  if (hwnd != nullptr && u.focus == hwnd)
    SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  return User().focus;
}

HWND SetActiveWindow(HWND hwnd) {
  UserState& u = User();
  HWND old = u.active;
  HWND top = TopLevelOf(hwnd);
  if (top != nullptr && top->remote == 0)
    ActivateWindow(top, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() {
  return User().active;
}

/*
 * Holds the single UserState the window layer shares, with the lookups and coordinate sums made
 * over its window table. A window handle is the address of a slot in that table, and WindowOf
 * turns it into a live slot or null, which ends the walks along parents and owners. Slot 0 is the
 * desktop, filled in on demand. A child's rectangle is relative to its parent's client area, so
 * origins are added up the parent chain.
 */
#include "platform/user/internal/user_state.h"

#include <cstdio>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/user/session.h"
#include "platform/user/timers.h"

UserState& User() {
  static UserState state;
  return state;
}

WindowObject* WindowOf(HWND hwnd) {
  UserState& u = User();
  const auto address = reinterpret_cast<uintptr_t>(hwnd);
  const auto first = reinterpret_cast<uintptr_t>(&u.windows[0]);
  const auto last = reinterpret_cast<uintptr_t>(&u.windows[kMaxWindows - 1]);
  // The address is checked before anything is read through it, so null, HWND_BOTTOM or a pointer
  // into the middle of a slot gives null.
  if (address < first || address > last || (address - first) % sizeof(WindowObject) != 0)
    return nullptr;
  return hwnd->inUse ? hwnd : nullptr;
}

HWND DesktopHandle() {
  UserState& u = User();
  WindowObject& desktop = u.windows[0];
  if (!desktop.inUse) {
    desktop.inUse = true;
    desktop.visible = true;
    std::snprintf(desktop.text, sizeof desktop.text, "%s", "");
  }
  // Read again at each call, so the desktop follows a change of screen size.
  SIZE screen = u.display ? u.display->ScreenSize() : SIZE{640, 480};
  desktop.window = {0, 0, screen.cx, screen.cy};
  desktop.client = desktop.window;
  return &desktop;
}

HWND TopLevelOf(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  while (w != nullptr && w->parent != nullptr) w = WindowOf(w->parent);
  return w;
}

HWND EnabledPopupOf(HWND owner) {
  UserState& u = User();
  for (int i = 0; i < u.zCount; ++i) {
    WindowObject* w = WindowOf(u.zOrder[i]);
    if (w == nullptr || w == owner || !w->visible || !w->enabled || w->iconic)
      continue;
    // The whole owner chain is climbed, so a box owned by the owner's dialog counts as well.
    for (WindowObject* o = WindowOf(w->owner); o != nullptr; o = WindowOf(o->owner))
      if (o == owner)
        return w;
  }
  return nullptr;
}

namespace {

template <typename Entry, size_t N>
int CountInUse(const Entry (&entries)[N], size_t first = 0) {
  int count = 0;
  for (size_t i = first; i < N; ++i) count += entries[i].inUse ? 1 : 0;
  return count;
}

}  // namespace

namespace platform::user {

int LiveWindows() {
  // Starts at 1 to leave out the desktop.
  return CountInUse(User().windows, 1);
}

int LiveMenus() {
  return CountInUse(User().menus);
}

}  // namespace platform::user

// Slots are overwritten without sending messages or writing trace lines; the display pointer is
// left alone.
void ResetUserState() {
  UserState& u = User();
  for (auto& c : u.classes) c = ClassEntry{};
  for (auto& w : u.windows) w = WindowObject{};
  for (auto& m : u.menus) m = MenuObject{};
  for (auto& t : u.timers) t = TimerEntry{};
  u.zCount = 0;
  u.queueHead = 0;
  u.queueCount = 0;
  u.quitPosted = false;
  u.quitCode = 0;
  u.timerLimit = platform::user::kDefaultTimerLimit;
  u.nextFreeTimerId = 0x100;
  u.focus = u.active = u.capture = nullptr;
  u.lastMessageTime = 0;
  u.cursor = {0, 0};
  for (bool& k : u.asyncKeyDown) k = false;
  for (BYTE& k : u.keyState) k = 0;
  u.altAlone = false;
  u.beeps = 0;
  u.creations = 0;
  u.stopping = false;
  u.closingSent = false;
  u.menuWindow = nullptr;
  u.menuOverlayShown = false;
}

// The top-level window's own position is left out. A child at 10 in a top-level window with
// window.left 100 and client.left 104 gives 10 + 4 = 14.
POINT WindowOriginInTopSurface(HWND hwnd) {
  POINT p = {0, 0};
  WindowObject* w = WindowOf(hwnd);
  while (w != nullptr && w->parent != nullptr) {
    p.x += w->window.left;
    p.y += w->window.top;
    w = WindowOf(w->parent);
    if (w != nullptr) {
      p.x += w->client.left - w->window.left;
      p.y += w->client.top - w->window.top;
    }
  }
  return p;
}

POINT ClientOriginInTopSurface(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  POINT p = WindowOriginInTopSurface(hwnd);
  if (w != nullptr) {
    p.x += w->client.left - w->window.left;
    p.y += w->client.top - w->window.top;
  }
  return p;
}

// Adds the position WindowOriginInTopSurface leaves out: 14 becomes 114 in its example, if the
// child has no frame.
POINT ClientOriginOnScreen(HWND hwnd) {
  POINT p = ClientOriginInTopSurface(hwnd);
  WindowObject* top = WindowOf(TopLevelOf(hwnd));
  if (top != nullptr) {
    p.x += top->window.left;
    p.y += top->window.top;
  }
  return p;
}

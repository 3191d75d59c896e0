// The window layer's side of the display (platform/display/display.h): what a display is told of
// each top-level window and of the open menu, and what the host's input and requests become here.
// A host window shows the part of a window inside its frame and below its caption.
#include <algorithm>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/bitmaps.h"
#include "platform/user/internal/script.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/messages.h"
#include "platform/user/session.h"
#include "platform/user/timers.h"
#include "platform/user/windows.h"

namespace {

using platform::display::DisplayClient;
using platform::display::HostCommand;
using platform::display::MenuView;
using platform::display::MouseButton;
using platform::display::Picture;
using platform::display::ScriptStep;
using platform::display::WindowView;

// Connects the window layer and the display in both directions. The Notify functions and
// RaiseOnDisplay pass window, pixel and menu state to User().display and do nothing while there is
// none. WindowLayerClient goes the other way and turns host input and requests into injected
// input, posted messages or window calls, mostly answering whether the queue count changed. Both
// directions share MetricsOf and ShownPart: frame and caption are taken off positions going out
// and added back to those coming in.
NonClientMetrics MetricsOf(const WindowObject& w) {
  return MetricsFor(w.style, w.exStyle, w.menu != nullptr);
}

// The shown part of a window with rectangle `window`, in the same coordinates.
RECT ShownPart(const RECT& window, const NonClientMetrics& m) {
  // With a frame of 4 and a caption of 20, a window at (100, 50)-(300, 200) shows (104, 74)-(296,
  // 196).
  return RECT{window.left + m.frame, window.top + m.frame + m.caption, window.right - m.frame,
              window.bottom - m.frame};
}

// The shown part of a top-level window's surface, which is its window rectangle.
Picture PictureOf(const WindowObject& w) {
  Picture picture;
  if (!w.surface)
    return picture;
  const platform::gdi::Surface& surface = *w.surface;
  // The surface starts at the window's own corner, so the window rectangle is moved to (0, 0)
  // before the frame and caption come off.
  const RECT shown = ShownPart(
      RECT{0, 0, w.window.right - w.window.left, w.window.bottom - w.window.top}, MetricsOf(w));
  picture.pixels = surface.pixels.data();
  picture.stride = surface.width;
  // Clipped to the surface, which may be smaller than the window rectangle; reading past it would
  // leave the pixel buffer. When nothing remains, width and height keep their defaults.
  const int width = std::min<int>(shown.right, surface.width) - shown.left;
  const int height = std::min<int>(shown.bottom, surface.height) - shown.top;
  if (width <= 0 || height <= 0)
    return picture;
  // Skips to the first shown pixel: with a surface 200 wide and a shown part starting at (4, 24),
  // that is 24 * 200 + 4 = 4804. The stride stays the full surface width, so stepping one row down
  // still lands in the same column. The picture borrows the surface's pixels and does not own
  // them.
  picture.pixels += static_cast<size_t>(shown.top) * surface.width + shown.left;
  picture.width = width;
  picture.height = height;
  return picture;
}

// The top-level windows of this process are shown; a window of the previous instance is not.
WindowObject* ShownWindowOf(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  return w != nullptr && w->parent == nullptr && w->remote == 0 ? w : nullptr;
}

// Pixel `at` of the shown part of `window` on the screen; `at` itself for the open menu (null).
bool OnScreen(HWND window, POINT at, POINT* screen) {
  *screen = at;
  if (window == nullptr)
    return true;
  const WindowObject* w = ShownWindowOf(window);
  if (w == nullptr)
    return false;
  const RECT shown = ShownPart(w->window, MetricsOf(*w));
  *screen = POINT{shown.left + at.x, shown.top + at.y};
  return true;
}

// How long the host must keep a window minimized before the window layer minimizes it.
constexpr UINT kHostMinimizeTimer = 0xF020;
constexpr UINT kHostMinimizeMs = 150;

LRESULT HostMinimizeLasted(HWND window, UINT, UINT id, DWORD) {
  KillTimer(window, id);
  const WindowObject* w = WindowOf(window);
  if (w != nullptr && !w->iconic)
    PostMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  return 0;
}

bool HostMinimizePending(HWND window) {
  for (const TimerEntry& t : User().timers)
    if (t.inUse && t.hwnd == window && t.id == kHostMinimizeTimer)
      return true;
  return false;
}

// A minimize, maximize or restore of `window` waiting in the queue.
bool PlacementQueued(HWND window) {
  const UserState& u = User();
  for (int i = 0; i < u.queueCount; ++i) {
    const MSG& m = u.queue[(u.queueHead + i) % kQueueSize];
    const UINT sc = static_cast<UINT>(m.wParam) & 0xFFF0;
    if (m.hwnd == window && m.message == WM_SYSCOMMAND &&
        (sc == SC_MINIMIZE || sc == SC_MAXIMIZE || sc == SC_RESTORE))
      return true;
  }
  return false;
}

// Takes a queued WM_SYSCOMMAND `command` of `window` back out of the queue; false when none waits.
bool DropQueuedPlacement(HWND window, UINT command) {
  UserState& u = User();
  for (int i = 0; i < u.queueCount; ++i) {
    const int at = (u.queueHead + i) % kQueueSize;
    const MSG& m = u.queue[at];
    if (m.hwnd != window || m.message != WM_SYSCOMMAND ||
        (static_cast<UINT>(m.wParam) & 0xFFF0) != command)
      continue;
    for (int j = i; j + 1 < u.queueCount; ++j)
      u.queue[(u.queueHead + j) % kQueueSize] = u.queue[(u.queueHead + j + 1) % kQueueSize];
    --u.queueCount;
    return true;
  }
  return false;
}

bool AtItsNormalPlace(HWND window) {
  const WindowObject* w = WindowOf(window);
  return w != nullptr && !w->iconic && !w->zoomed && !PlacementQueued(window) &&
         !HostMinimizePending(window) && !MoveSizeTracking(window);
}

// Whether `action` left the program a message it did not have before.
template <typename Action>
bool Queues(Action action) {
  // Only the number of messages is compared, so an action that leaves the count as it was answers
  // false even if it did other work.
  const int before = User().queueCount;
  action();
  return User().queueCount != before;
}

class WindowLayerClient final : public DisplayClient {
 public:
  bool Key(UINT vk, bool down) override {
    return Queues([&] { platform::user::InjectKey(vk, down); });
  }

  bool TypedKey(UINT vk, unsigned char character) override {
    return Queues([&] { platform::user::InjectTypedKey(vk, static_cast<char>(character)); });
  }

  bool Mouse(HWND window, POINT at, MouseButton button, bool down) override {
    const bool left = button == MouseButton::kLeft;
    const UINT message =
        down ? (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN) : (left ? WM_LBUTTONUP : WM_RBUTTONUP);
    POINT screen;
    if (!OnScreen(window, at, &screen))
      return false;
    return Queues([&] { platform::user::InjectMouse(screen.x, screen.y, message); });
  }

  bool MouseMoved(HWND window, POINT at, bool leftHeld, bool rightHeld) override {
    POINT screen;
    if (!OnScreen(window, at, &screen))
      return false;
    UserState& u = User();
    // The buttons as the host has them: a release the layer did not see (over another program's
    // window, say) ends the drag here too.
    u.asyncKeyDown[VK_LBUTTON] = u.asyncKeyDown[VK_LBUTTON] && leftHeld;
    u.asyncKeyDown[VK_RBUTTON] = u.asyncKeyDown[VK_RBUTTON] && rightHeld;
    return Queues([&] { platform::user::InjectMouse(screen.x, screen.y, WM_MOUSEMOVE); });
  }

  bool Wheel(HWND window, POINT at, int notches) override {
    POINT screen;
    if (!OnScreen(window, at, &screen))
      return false;
    return Queues([&] { platform::user::InjectWheel(screen.x, screen.y, notches); });
  }

  bool Command(HWND window, HostCommand command) override {
    const WindowObject* w = ShownWindowOf(window);
    if (w == nullptr)
      return false;
    UINT sc = 0;
    switch (command) {
      case HostCommand::kClose:
        sc = SC_CLOSE;
        break;
      case HostCommand::kMinimize:
        // A host window hidden and shown again (a window manager taking it over or letting it
        // go) looks minimized for a moment: the minimize is believed once it has lasted.
        if (w->iconic)
          return false;
        SetLayerTimer(window, kHostMinimizeTimer, kHostMinimizeMs, HostMinimizeLasted);
        return true;  // the program's wait is to end by then
      case HostCommand::kRestore:
        if (KillTimer(window, kHostMinimizeTimer) || DropQueuedPlacement(window, SC_MINIMIZE) ||
            DropQueuedPlacement(window, SC_MAXIMIZE))
          return false;
        sc = w->iconic || w->zoomed ? SC_RESTORE : 0;
        break;
      case HostCommand::kMaximize:
        sc = w->zoomed ? 0 : SC_MAXIMIZE;
        break;
    }
    return sc != 0 && Queues([&] { PostMessage(window, WM_SYSCOMMAND, sc, 0); });
  }

  // The host's own moves and sizes are taken only for a window shown at its normal place: a
  // minimized or maximized window, or one about to become so or to be restored, gets its place
  // from the window layer, which then tells the host.
  bool Moved(HWND window, POINT at) override {
    const WindowObject* w = ShownWindowOf(window);
    if (w == nullptr || !AtItsNormalPlace(window))
      return false;
    const NonClientMetrics m = MetricsOf(*w);
    return Queues([&] {
      SetWindowPos(window, nullptr, at.x - m.frame, at.y - m.frame - m.caption, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
  }

  bool Sized(HWND window, SIZE size) override {
    const WindowObject* w = ShownWindowOf(window);
    if (w == nullptr || !AtItsNormalPlace(window))
      return false;
    const NonClientMetrics m = MetricsOf(*w);
    return Queues([&] {
      SetWindowPos(window, nullptr, 0, 0, size.cx + 2 * m.frame, size.cy + 2 * m.frame + m.caption,
                   SWP_NOMOVE | SWP_NOZORDER);
    });
  }

  bool FocusGained(HWND window) override {
    const WindowObject* w = ShownWindowOf(window);
    if (w == nullptr || w->iconic)
      return false;
    if (!IsWindowEnabled(window)) {
      // The host gave the keyboard to a window that waits for a box of its own (a window
      // manager focusing the owner that was clicked): the box takes it and comes to the front.
      HWND popup = EnabledPopupOf(window);
      if (popup == nullptr)
        return false;
      return Queues([&] {
        if (GetActiveWindow() != popup)
          SetActiveWindow(popup);
        RaiseOnDisplay(popup);
      });
    }
    if (GetActiveWindow() == window)
      return false;
    return Queues([&] { SetActiveWindow(window); });
  }

  bool ServeRequests() override { return Queues(ServiceInstanceRequests); }

  int RequestHandles(int* handles, int capacity) override {
    return InstanceRequestHandles(handles, capacity);
  }

  bool PaintPending() override { return WindowNeedingPaint(nullptr) != nullptr; }

  ScriptStep RunScriptStep(DWORD* waitMs) override {
    namespace script = platform::user::script;
    if (!script::Loaded())
      return ScriptStep::kNone;
    switch (script::RunStep(waitMs)) {
      case script::Step::kInput:
        return ScriptStep::kInput;
      case script::Step::kWait:
        return ScriptStep::kWait;
      case script::Step::kEnded:
        break;
    }
    // Reached only when the script has ended; having no script loaded is answered separately above
    // with kNone.
    return ScriptStep::kEnded;
  }

  bool Stopping() override { return User().stopping; }
};

}  // namespace

DisplayClient* TheDisplayClient() {
  static WindowLayerClient client;
  return &client;
}

void NotifyWindowChanged(HWND hwnd) {
  UserState& u = User();
  const WindowObject* w = ShownWindowOf(hwnd);
  if (!u.display || w == nullptr)
    return;
  const NonClientMetrics m = MetricsOf(*w);
  WindowView view;
  view.caption = w->text;
  view.visible = w->visible;
  view.minimized = w->iconic;
  view.maximized = w->zoomed;
  view.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
  view.sizable = (w->style & WS_THICKFRAME) != 0;
  view.captioned = m.caption != 0;
  view.minimizeBox = (w->style & WS_MINIMIZEBOX) != 0;
  view.maximizeBox = (w->style & WS_MAXIMIZEBOX) != 0;
  view.active = u.active == hwnd;
  view.enabled = w->enabled;
  view.owner = ShownWindowOf(TopLevelOf(w->owner)) != nullptr ? TopLevelOf(w->owner) : nullptr;
  view.shown = ShownPart(w->window, m);
  view.restored = w->iconic || w->zoomed ? ShownPart(w->normal, m) : view.shown;
  view.picture = PictureOf(*w);
  // The class's icon, as the host shows it in its title bar and task bar.
  static std::vector<uint32_t> icon;
  SIZE iconSize = {};
  if (w->classIndex >= 0 &&
      platform::gdi::IconArgb(u.classes[w->classIndex].wc.hIcon, &icon, &iconSize))
    view.icon = {icon.data(), iconSize.cx, iconSize.cy, iconSize.cx};
  u.display->WindowChanged(hwnd, view);
}

void NotifyPixelsChanged(HWND top) {
  UserState& u = User();
  const WindowObject* w = ShownWindowOf(top);
  if (u.display && w != nullptr)
    u.display->PixelsChanged(top, PictureOf(*w));
}

void NotifyWindowDestroyed(HWND hwnd) {
  UserState& u = User();
  // Reads the parent through hwnd itself, so this has to be called while the window object still
  // exists.
  if (u.display && hwnd != nullptr && hwnd->parent == nullptr)
    u.display->WindowDestroyed(hwnd);
}

void NotifyMenuChanged(HWND hwnd) {
  UserState& u = User();
  if (!u.display)
    return;
  MenuView menu;
  menu.open = u.menuOverlayShown;
  menu.window = TopLevelOf(hwnd);
  menu.at = u.menuOverlayAt;
  // The overlay's rows follow one another without padding, so its width serves as the stride too.
  // The pixels stay owned by the user state.
  menu.picture = {u.menuOverlay.pixels.data(), u.menuOverlay.width, u.menuOverlay.height,
                  u.menuOverlay.width};
  u.display->MenuChanged(menu);
}

void RaiseOnDisplay(HWND hwnd) {
  UserState& u = User();
  if (u.display)
    u.display->Raise(TopLevelOf(hwnd));
}

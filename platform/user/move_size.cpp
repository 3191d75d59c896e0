// The system menu's Move and Size from the keyboard: the arrows move the window, or the edge the
// first arrow picked, a few pixels a press; Enter (or a click) keeps the new place, Escape puts
// the window back. The window itself moves as the keys are pressed, so that the place shows on
// any display, also one whose host draws the frames; the program's other messages, its timers
// among them, keep being served meanwhile.
#include <algorithm>

#include "platform/user/internal/user_state.h"
#include "platform/user/messages.h"
#include "platform/user/windows.h"

namespace {

constexpr int kStep = 8;  // pixels a press of an arrow key

HWND tracking = nullptr;

struct Edges {
  bool left = false, top = false, right = false, bottom = false;
  bool Any() const { return left || top || right || bottom; }
};

bool IsKey(UINT message) {
  return message >= WM_KEYDOWN && message <= WM_SYSCHAR;
}

bool IsMouse(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCLBUTTONDBLCLK);
}

void Place(HWND hwnd, const RECT& r) {
  SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The rectangle after one arrow: moved, or the picked edges moved, no smaller than the least a
// window may be.
RECT Stepped(RECT r, UINT vk, bool sizing, const Edges& edges) {
  const int dx = vk == VK_LEFT ? -kStep : vk == VK_RIGHT ? kStep : 0;
  const int dy = vk == VK_UP ? -kStep : vk == VK_DOWN ? kStep : 0;
  if (!sizing) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  }
  const int least = GetSystemMetrics(SM_CXMIN), lowest = GetSystemMetrics(SM_CYMIN);
  if (edges.left)
    r.left = std::min<LONG>(r.left + dx, r.right - least);
  if (edges.right)
    r.right = std::max<LONG>(r.right + dx, r.left + least);
  if (edges.top)
    r.top = std::min<LONG>(r.top + dy, r.bottom - lowest);
  if (edges.bottom)
    r.bottom = std::max<LONG>(r.bottom + dy, r.top + lowest);
  return r;
}

}  // namespace

bool MoveSizeTracking(HWND hwnd) {
  return hwnd != nullptr && tracking == hwnd;
}

void TrackMoveSize(HWND hwnd, bool sizing) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || tracking != nullptr || w->zoomed || (sizing && w->iconic) ||
      (sizing && (w->style & WS_THICKFRAME) == 0))
    return;
  UserState& u = User();
  tracking = hwnd;
  const RECT start = w->window;
  RECT now = start;
  Edges edges;
  bool done = false, keep = false;
  while (!done && !u.stopping && WindowOf(hwnd) != nullptr) {
    MSG msg;
    const ModalStep step = NextModalStep(&msg);
    if (step == ModalStep::kEnd)
      break;
    if (step == ModalStep::kWaited)
      continue;
    if (IsMouse(msg.message)) {
      if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN ||
          msg.message == WM_RBUTTONDOWN)
        done = keep = true;
      continue;
    }
    if (!IsKey(msg.message)) {
      DispatchMessage(&msg);
      continue;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
      continue;
    const UINT vk = static_cast<UINT>(msg.wParam);
    switch (vk) {
      case VK_RETURN:
        done = keep = true;
        break;
      case VK_ESCAPE:
        done = true;
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        if (sizing && !edges.Any()) {
          // The first arrow picks the edge that the next ones move.
          edges.left = vk == VK_LEFT;
          edges.right = vk == VK_RIGHT;
          edges.top = vk == VK_UP;
          edges.bottom = vk == VK_DOWN;
          break;
        }
        // An arrow across the picked edge adds the edge it points at: a corner.
        if (sizing && (vk == VK_LEFT || vk == VK_RIGHT) && !edges.left && !edges.right) {
          edges.left = vk == VK_LEFT;
          edges.right = vk == VK_RIGHT;
        }
        if (sizing && (vk == VK_UP || vk == VK_DOWN) && !edges.top && !edges.bottom) {
          edges.top = vk == VK_UP;
          edges.bottom = vk == VK_DOWN;
        }
        now = Stepped(now, vk, sizing, edges);
        Place(hwnd, now);
        break;
      default:
        break;
    }
  }
  tracking = nullptr;
  if (!keep && WindowOf(hwnd) != nullptr &&
      (now.left != start.left || now.top != start.top || now.right != start.right ||
       now.bottom != start.bottom))
    Place(hwnd, start);
}

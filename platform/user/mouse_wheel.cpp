// The wheel, which the system's own windows never had: a window that scrolls up and down (a
// vertical scroll bar of its own, or a vertical scroll-bar control among its children) scrolls
// three lines a notch, as if the bar's arrow had been clicked; any other window hands the turn to
// its parent.
#include <strings.h>

#include <cstdint>

#include "platform/user/dialogs/dialog_types.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/messages.h"
#include "platform/user/windows.h"

namespace {

constexpr int kLinesPerNotch = 3;

// The vertical scroll-bar control `hwnd` scrolls with: a visible, enabled child of that class.
HWND VerticalBarOf(HWND hwnd) {
  for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char name[16] = {};
    GetClassName(child, name, sizeof name);
    if (strcasecmp(name, "ScrollBar") == 0 && (child->style & SBS_VERT) != 0 && child->visible &&
        child->enabled)
      return child;
  }
  return nullptr;
}

}  // namespace

void ScrollByWheel(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return;
  HWND bar = VerticalBarOf(hwnd);
  if (bar == nullptr && (w->style & WS_VSCROLL) == 0) {
    if (w->parent != nullptr)
      SendMessage(w->parent, WM_MOUSEWHEEL, wParam, lParam);
    return;
  }
  const int delta = static_cast<int16_t>(HIWORD_P(wParam));
  const int notches = delta / WHEEL_DELTA;
  if (notches == 0)
    return;
  const WORD code = notches > 0 ? SB_LINELEFT : SB_LINERIGHT;  // up or down a line
  const LPARAM from = MAKELPARAM(0, HandleWordOf(bar));
  const int lines = (notches > 0 ? notches : -notches) * kLinesPerNotch;
  for (int i = 0; i < lines && WindowOf(hwnd) != nullptr; ++i)
    SendMessage(hwnd, WM_VSCROLL, code, from);
  if (WindowOf(hwnd) != nullptr)
    SendMessage(hwnd, WM_VSCROLL, SB_ENDSCROLL, from);
}

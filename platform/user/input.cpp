// Keyboard and mouse input turned into queued messages, as the system's input handling does:
// keys go to the focus window (as system keys while Alt is held or nothing has the focus), mouse
// buttons to the window under the pointer after a hit test.
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/user/internal/user_state.h"
#include "platform/user/messages.h"
#include "platform/user/session.h"
#include "platform/user/windows.h"

namespace platform::user {

namespace {

// `typed` is the character the key typed as the host has it, or -1 for the one it types on a US
// keyboard.
void InjectKeyTyping(UINT vk, bool down, int typed) {
  UserState& u = User();
  if (vk >= 256)
    return;
  const bool wasDown = u.asyncKeyDown[vk];
  u.asyncKeyDown[vk] = down;
  if (vk == VK_MENU && down)
    u.altAlone = true;
  else if (down)
    u.altAlone = false;
  HWND target = u.focus != nullptr ? u.focus : u.active;
  if (WindowOf(target) == nullptr)
    return;
  for (WindowObject* p = target; p != nullptr; p = WindowOf(p->parent))
    if (!p->enabled)
      return;  // a disabled window takes no keys
  const bool alt = u.asyncKeyDown[VK_MENU] || (vk == VK_MENU && !down);
  bool system = alt || u.focus == nullptr || vk == VK_F10;
  if (vk == VK_MENU && !down && !u.altAlone)
    system = false;
  if (u.asyncKeyDown[VK_CONTROL] && vk != VK_MENU)
    system = u.focus == nullptr;
  UINT message;
  if (down)
    message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
  else
    message = system ? WM_SYSKEYUP : WM_KEYUP;
  LPARAM lParam = static_cast<LPARAM>(kKeyFromInput | 1);
  if (u.asyncKeyDown[VK_MENU] || vk == VK_MENU)
    lParam |= 1L << 29;
  if (wasDown)
    lParam |= 1L << 30;
  if (!down)
    lParam |= static_cast<LPARAM>(1) << 31;
  if (down) {
    const char c = typed >= 0 ? static_cast<char>(typed)
                              : CharacterOf(vk, u.asyncKeyDown[VK_SHIFT],
                                            u.asyncKeyDown[VK_CONTROL] && !system);
    lParam |= static_cast<LPARAM>((static_cast<uint64_t>(static_cast<unsigned char>(c)) << 32) |
                                  kKeyHasCharacter);
  }
  PostToQueue(MSG{target, message, vk, lParam, 0, {0, 0}});
  if (vk == VK_MENU && !down)
    u.altAlone = false;
}

}  // namespace

void InjectKey(UINT vk, bool down) {
  InjectKeyTyping(vk, down, -1);
}

void InjectTypedKey(UINT vk, char c) {
  if (vk != 0) {
    InjectKeyTyping(vk, true, static_cast<unsigned char>(c));
    return;
  }
  UserState& u = User();
  HWND target = u.focus != nullptr ? u.focus : u.active;
  for (WindowObject* p = WindowOf(target); p != nullptr; p = WindowOf(p->parent))
    if (!p->enabled)
      return;
  if (WindowOf(target) != nullptr)
    PostToQueue(MSG{target, WM_CHAR, static_cast<unsigned char>(c), 1, 0, {0, 0}});
}

// Finds the key and Shift state that produce c, then plays the strokes: 'A' gives Shift down, A
// down, A up, Shift up.
void InjectCharacter(char c) {
  UINT vk = 0;
  bool shift = false;
  const unsigned char uc = static_cast<unsigned char>(c);
  if (std::isalpha(uc)) {
    vk = static_cast<UINT>(std::toupper(uc));
    shift = std::isupper(uc) != 0;
  } else if (std::isdigit(uc)) {
    vk = uc;
  } else {
    // Each string runs parallel to the key table after it, so both must change together: '%' is at
    // index 5 of shifted and takes the key '5'.
    static const char plain[] = " ;=,-./`[\\]'";
    static const UINT plainKeys[] = {VK_SPACE, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE,
                                     0xBF,     0xC0, 0xDB, 0xDC, 0xDD, 0xDE};
    static const char shifted[] = ")!@#$%^&*(:+<_>?~{|}\"";
    static const UINT shiftedKeys[] = {'0',  '1',  '2',  '3',  '4',  '5',  '6',
                                       '7',  '8',  '9',  0xBA, 0xBB, 0xBC, 0xBD,
                                       0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE};
    for (int i = 0; plain[i] != '\0'; ++i)
      if (plain[i] == c)
        vk = plainKeys[i];
    for (int i = 0; shifted[i] != '\0' && vk == 0; ++i)
      if (shifted[i] == c) {
        vk = shiftedKeys[i];
        shift = true;
      }
  }
  if (vk == 0) {
    // No key makes it: the character arrives on its own.
    UserState& u = User();
    HWND target = u.focus != nullptr ? u.focus : u.active;
    if (WindowOf(target) != nullptr)
      PostToQueue(MSG{target, WM_CHAR, uc, 1, 0, {0, 0}});
    return;
  }
  if (shift)
    InjectKey(VK_SHIFT, true);
  InjectKey(vk, true);
  InjectKey(vk, false);
  if (shift)
    InjectKey(VK_SHIFT, false);
}

namespace {

// The buttons held now, as a mouse message's wParam gives them.
WPARAM HeldButtons() {
  const UserState& u = User();
  return (u.asyncKeyDown[VK_LBUTTON] ? MK_LBUTTON : 0) |
         (u.asyncKeyDown[VK_RBUTTON] ? MK_RBUTTON : 0);
}

// Moves that come faster than the program reads them make one message: the newest place.
void PostMove(const MSG& msg) {
  UserState& u = User();
  if (u.queueCount > 0) {
    MSG& last = u.queue[(u.queueHead + u.queueCount - 1) % kQueueSize];
    if (last.message == msg.message && last.hwnd == msg.hwnd) {
      last.wParam = msg.wParam;
      last.lParam = msg.lParam;
      last.pt = u.cursor;
      return;
    }
  }
  PostToQueue(msg);
}

void Post(const MSG& msg) {
  if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE)
    PostMove(msg);
  else
    PostToQueue(msg);
}

// Whether any window is disabled from `w` up to its top-level window.
bool DisabledOnTheWay(WindowObject* w) {
  for (WindowObject* p = w; p != nullptr; p = WindowOf(p->parent))
    if (!p->enabled)
      return true;
  return false;
}

}  // namespace

void InjectMouse(int x, int y, UINT buttonMessage) {
  UserState& u = User();
  u.cursor = {x, y};
  const POINT screen = {x, y};
  switch (buttonMessage) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      u.asyncKeyDown[VK_LBUTTON] = buttonMessage == WM_LBUTTONDOWN;
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      u.asyncKeyDown[VK_RBUTTON] = buttonMessage == WM_RBUTTONDOWN;
      break;
    default:
      break;
  }
  const bool move = buttonMessage == WM_MOUSEMOVE;
  // A move with no button held and no window capturing the mouse only changes where it is.
  if (move && HeldButtons() == 0 && WindowOf(u.capture) == nullptr)
    return;
  if (WindowOf(u.menuWindow) != nullptr) {
    // The menu loop follows the mouse itself, wherever the pointer is.
    Post(MSG{u.menuWindow,
             buttonMessage,
             move ? HeldButtons() : 0,
             MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)),
             0,
             {0, 0}});
    return;
  }
  HWND target = u.capture;
  if (target == nullptr)
    target = WindowFromPoint(screen);
  WindowObject* w = WindowOf(target);
  if (w == nullptr || w == DesktopHandle())
    return;
  const bool down = buttonMessage == WM_LBUTTONDOWN || buttonMessage == WM_RBUTTONDOWN;
  HWND top = TopLevelOf(target);
  // A disabled window (one under a modal box, say) takes no clicks; a press on it brings the
  // enabled window it waits for (that box) to the front.
  if (DisabledOnTheWay(w)) {
    HWND popup = down && u.capture == nullptr ? EnabledPopupOf(top) : nullptr;
    if (popup != nullptr) {
      SetActiveWindow(popup);
      RaiseOnDisplay(popup);
    }
    return;
  }
  if (down && u.capture == nullptr && top != u.active)
    SetActiveWindow(top);
  if (WindowOf(target) == nullptr)
    return;
  LRESULT hit = HTCLIENT;
  if (u.capture == nullptr)
    hit = SendMessage(target, WM_NCHITTEST, 0,
                      MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  if (hit == HTCLIENT) {
    POINT client = screen;
    ScreenToClient(target, &client);
    const WPARAM keys = buttonMessage == WM_LBUTTONDOWN   ? MK_LBUTTON
                        : buttonMessage == WM_RBUTTONDOWN ? MK_RBUTTON
                        : move                            ? HeldButtons()
                                                          : 0;
    Post(MSG{target,
             buttonMessage,
             keys,
             MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)),
             0,
             {0, 0}});
    return;
  }
  const UINT ncMessage = buttonMessage - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
  if (buttonMessage == WM_LBUTTONDOWN || buttonMessage == WM_LBUTTONUP || move)
    Post(MSG{target,
             ncMessage,
             static_cast<WPARAM>(hit),
             MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)),
             0,
             {0, 0}});
}

void InjectWheel(int x, int y, int notches) {
  UserState& u = User();
  u.cursor = {x, y};
  if (notches == 0 || WindowOf(u.menuWindow) != nullptr)
    return;
  HWND target = WindowFromPoint(POINT{x, y});
  WindowObject* w = WindowOf(target);
  if (w == nullptr || w == DesktopHandle() || DisabledOnTheWay(w))
    return;
  const int delta = std::clamp(notches, -270, 270) * WHEEL_DELTA;
  PostToQueue(MSG{target,
                  WM_MOUSEWHEEL,
                  static_cast<WPARAM>(MAKELONG(static_cast<WORD>(HeldButtons()),
                                               static_cast<WORD>(static_cast<int16_t>(delta)))),
                  MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)),
                  0,
                  {0, 0}});
}

// The press is only queued when the release is aimed, so a capture that its handler would take has
// no effect on the release's target.
void InjectClick(int x, int y) {
  InjectMouse(x, y, WM_LBUTTONDOWN);
  InjectMouse(x, y, WM_LBUTTONUP);
}

}  // namespace platform::user

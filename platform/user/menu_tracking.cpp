// The menu loop: it follows the mouse and the keyboard over the menu bar and its popups (Alt or
// F10, mnemonics, arrows, Enter, Escape) while the program's other messages, its timers among them,
// keep being served.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/internal/menu_layout.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/menus.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/windows.h"

namespace {

// Runs a menu as a modal loop whose state lives on the caller's stack. A Track function prepares a
// MenuLoop through Begin, makes the first selection and hands over to RunLoop, which turns keys
// and mouse events into selection changes and dispatches other messages. Opening a popup or moving
// the selection reports to the window with WM_MENUSELECT and redraws the popup overlay held in the
// shared user state. The activeLoop pointer marks the running loop, so a second one is refused
// until it is cleared. A chosen command is recorded first and posted after the loop has ended.
constexpr int kMaxEntries = kMaxMenuItems + 1;

// One place the menu loop can select: the system-menu box or an item of the bar.
struct Entry {
  bool system;
  int barIndex;  // -1 for the system menu
  RECT rect;     // screen coordinates
  HMENU popup;   // null for a bar item that is a command
  UINT id;
  char mnemonic;
};

// State of one menu run. Both indexes are -1 while nothing is selected: current counts in entries,
// selected in the items of popup.
struct MenuLoop {
  HWND hwnd = nullptr;
  Entry entries[kMaxEntries];
  int entryCount = 0;
  int current = -1;  // entry
  bool open = false;
  // Set by Open even when the popup stays closed, so test open before treating it as visible.
  HMENU popup = nullptr;
  PopupLayout layout;
  POINT popupAt = {0, 0};  // screen
  int selected = -1;       // item of the open popup
  bool done = false;
  bool chose = false;
  bool fromSystem = false;
  UINT chosenId = 0;
  bool pressed = false;  // a button went down on the menu and has not come up yet
};

// Points to a local of the Track function in progress. Each exit after a successful Begin has to
// clear it, or later menus would be refused and SelectedBarItem would read a dead object.
MenuLoop* activeLoop = nullptr;

// Puts the system box first when the window has one, then the bar items by index. Space and
// TrackSystemMenu rely on the box being entry 0.
void CollectEntries(MenuLoop* loop) {
  WindowObject* w = WindowOf(loop->hwnd);
  loop->entryCount = 0;
  const POINT origin = {w->window.left, w->window.top};
  if ((w->style & WS_SYSMENU) != 0) {
    RECT box = w->iconic
                   ? RECT{0, 0, w->window.right - w->window.left, w->window.bottom - w->window.top}
                   : SysMenuBoxRect(w);
    // Layout rectangles are relative to the window's corner, but mouse points are in screen
    // coordinates. With the window at 100,50, a box from 4,4 to 22,22 becomes 104,54 to 122,72.
    box =
        RECT{box.left + origin.x, box.top + origin.y, box.right + origin.x, box.bottom + origin.y};
    loop->entries[loop->entryCount++] = {true, -1, box, GetSystemMenu(loop->hwnd, FALSE), 0, ' '};
  }
  if (w->iconic)
    return;
  RECT rects[kMaxMenuItems];
  const int n = LayoutBar(w, rects);
  MenuObject* m = MenuOf(w->menu);
  for (int i = 0; i < n && loop->entryCount < kMaxEntries; ++i) {
    const MenuItem& item = m->items[i];
    const RECT r = {rects[i].left + origin.x, rects[i].top + origin.y, rects[i].right + origin.x,
                    rects[i].bottom + origin.y};
    loop->entries[loop->entryCount++] = {false, i, r, item.popup, item.id, MnemonicOf(item.text)};
  }
}

void ShowOverlay(MenuLoop* loop) {
  UserState& u = User();
  if (!loop->open || loop->popup == nullptr) {
    u.menuOverlayShown = false;
  } else {
    u.menuOverlay.Resize(std::max<int>(1, loop->layout.size.cx),
                         std::max<int>(1, loop->layout.size.cy));
    HDC hdc = platform::gdi::CreateSurfaceDC(&u.menuOverlay,
                                             RECT{0, 0, u.menuOverlay.width, u.menuOverlay.height});
    if (hdc != nullptr) {
      DrawPopup(hdc, loop->popup, loop->layout, loop->selected);
      DeleteDC(hdc);
    }
    u.menuOverlayAt = loop->popupAt;
    u.menuOverlayShown = true;
  }
  NotifyMenuChanged(loop->hwnd);
  PaintNonClient(loop->hwnd);
  NotifyPixelsChanged(loop->hwnd);
}

// Reports the highlighted popup item if there is one, otherwise the current entry, and sends
// nothing when there is neither.
void SendSelect(MenuLoop* loop) {
  MenuObject* m = MenuOf(loop->popup);
  if (loop->open && m != nullptr && loop->selected >= 0) {
    const MenuItem& item = m->items[loop->selected];
    SendMessage(loop->hwnd, WM_MENUSELECT,
                static_cast<WPARAM>(
                    MAKELONG(static_cast<WORD>(item.id),
                             static_cast<WORD>(item.flags | (loop->fromSystem ? MF_SYSMENU : 0)))),
                reinterpret_cast<LPARAM>(loop->popup));
    return;
  }
  if (loop->current >= 0) {
    const Entry& e = loop->entries[loop->current];
    const WORD flags =
        static_cast<WORD>((e.popup != nullptr ? MF_POPUP : 0) | (e.system ? MF_SYSMENU : 0));
    WindowObject* w = WindowOf(loop->hwnd);
    const WPARAM item = e.system ? 0 : static_cast<WPARAM>(e.barIndex);
    SendMessage(loop->hwnd, WM_MENUSELECT,
                static_cast<WPARAM>(MAKELONG(static_cast<WORD>(item), flags)),
                reinterpret_cast<LPARAM>(e.system ? e.popup : w->menu));
  }
}

// Steps by 1 or -1 from a start index, wrapping at the ends, to the first item that is not a
// divider. Greyed items count, so they can be highlighted. Gives -1 for an invalid or empty menu,
// or one with nothing but dividers.
int FirstUsableFrom(HMENU popup, int from, int step) {
  MenuObject* m = MenuOf(popup);
  if (m == nullptr || m->count == 0)
    return -1;
  int i = from;
  for (int n = 0; n < m->count; ++n) {
    // Adding count first lets callers pass -1 or count: with 5 items, -1 becomes 4 and 5 becomes
    // 0.
    i = (i + m->count) % m->count;
    if (!IsDivider(m->items[i]))
      return i;
    i += step;
  }
  return -1;
}

// Makes an entry current with no item selected; callers that want the first item highlighted
// follow with SelectItem. An index out of range changes nothing.
void Open(MenuLoop* loop, int entry, bool open) {
  if (entry < 0 || entry >= loop->entryCount)
    return;
  loop->current = entry;
  // The popup counts as closed until its layout is ready, because the message sent below runs
  // window code while the previous layout is still stored.
  loop->open = false;
  loop->selected = -1;
  const Entry& e = loop->entries[entry];
  loop->popup = e.popup;
  loop->fromSystem = e.system;
  if (open && e.popup != nullptr) {
    if (e.system)
      PrepareSystemMenu(loop->hwnd);
    SendMessage(loop->hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(e.popup),
                MAKELPARAM(static_cast<WORD>(e.system ? 0 : e.barIndex), e.system ? 1 : 0));
    // Handling the message may have ended this loop, and then nothing must be opened.
    if (!activeLoop || activeLoop != loop || loop->done)
      return;
    // Measured after the message, since the program may change the items while answering it.
    LayoutPopup(e.popup, &loop->layout);
    POINT at = PopupPlace(e.rect, loop->layout.size);
    WindowObject* w = WindowOf(loop->hwnd);
    // Stretching the rectangle to the bottom of the screen leaves PopupPlace no room below the
    // icon.
    if (w != nullptr && w->iconic)  // an icon's menu opens above it
      at = PopupPlace(RECT{e.rect.left, e.rect.top, e.rect.right, GetSystemMetrics(SM_CYSCREEN)},
                      loop->layout.size);
    loop->popupAt = at;
    loop->open = true;
  }
  SendSelect(loop);
  ShowOverlay(loop);
}

void Choose(MenuLoop* loop, UINT id) {
  loop->chose = true;
  loop->chosenId = id;
  loop->done = true;
}

// Tests the point in popup coordinates: with the popup at 100,40, the point 110,65 is tested as
// 10,25. Right and bottom edges are excluded, so adjoining items do not both match. Callers filter
// out dividers.
int ItemAt(const MenuLoop* loop, POINT screen) {
  if (!loop->open)
    return -1;
  const int x = screen.x - loop->popupAt.x, y = screen.y - loop->popupAt.y;
  for (int i = 0; i < loop->layout.count; ++i) {
    const RECT& r = loop->layout.items[i];
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
      return i;
  }
  return -1;
}

bool InPopup(const MenuLoop* loop, POINT screen) {
  return loop->open && screen.x >= loop->popupAt.x &&
         screen.x < loop->popupAt.x + loop->layout.size.cx && screen.y >= loop->popupAt.y &&
         screen.y < loop->popupAt.y + loop->layout.size.cy;
}

int EntryAt(const MenuLoop* loop, POINT screen) {
  for (int i = 0; i < loop->entryCount; ++i) {
    const RECT& r = loop->entries[i].rect;
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
      return i;
  }
  return -1;
}

// Returns early for an unchanged item, so mouse moves within one item send no repeated messages
// and cause no redraws.
void SelectItem(MenuLoop* loop, int item) {
  if (item == loop->selected)
    return;
  loop->selected = item;
  SendSelect(loop);
  ShowOverlay(loop);
}

// The item in the next or previous column at about the same height.
int ItemInColumn(const MenuLoop* loop, int column, int y) {
  // The column's first usable item is the fallback, and later ones replace it while they start at
  // or above y. With tops 0, 20 and 40 and y at 25, the item at 20 wins.
  int best = -1;
  for (int i = 0; i < loop->layout.count; ++i) {
    if (loop->layout.column[i] != column || IsDivider(MenuOf(loop->popup)->items[i]))
      continue;
    if (best < 0 || (loop->layout.items[i].top <= y))
      best = i;
  }
  return best;
}

// Wraps around the entries and keeps the bar open or closed as it was. From entry 0 of 4, a step
// of -1 gives (0 - 1 + 4) % 4 = 3.
void Step(MenuLoop* loop, int direction) {
  const int n = loop->entryCount;
  if (n == 0)
    return;
  int next = (loop->current + direction + n) % n;
  // The system-menu box has no highlight of its own to show (a host may draw the caption it sits
  // in): reached with the arrows, it opens its menu.
  Open(loop, next, loop->open || loop->entries[next].system);
  if (loop->open)
    SelectItem(loop, FirstUsableFrom(loop->popup, 0, 1));
}

void ChooseItem(MenuLoop* loop, int item) {
  MenuObject* m = MenuOf(loop->popup);
  if (m == nullptr || item < 0 || item >= m->count)
    return;
  const MenuItem& it = m->items[item];
  if (IsDivider(it))
    return;
  if (!IsUsable(it)) {
    loop->done = true;  // a greyed item closes the menu without a command
    return;
  }
  Choose(loop, it.id);
}

void HandleKey(MenuLoop* loop, UINT vk) {
  MenuObject* m = MenuOf(loop->popup);
  if (loop->open && m != nullptr) {
    switch (vk) {
      case VK_UP:
        // Without a selection, Up starts at the last item; from item 0 it passes -1, which wraps
        // to the end.
        SelectItem(loop,
                   FirstUsableFrom(loop->popup,
                                   loop->selected < 0 ? m->count - 1 : loop->selected - 1, -1));
        return;
      case VK_DOWN:
        SelectItem(loop, FirstUsableFrom(loop->popup, loop->selected + 1, 1));
        return;
      case VK_LEFT:
      case VK_RIGHT: {
        const int direction = vk == VK_LEFT ? -1 : 1;
        // Left and Right try a neighbouring column of the popup first and move to the next entry
        // when there is none.
        if (loop->layout.columns > 1 && loop->selected >= 0) {
          const int column = loop->layout.column[loop->selected] + direction;
          if (column >= 0 && column < loop->layout.columns) {
            const int item = ItemInColumn(loop, column, loop->layout.items[loop->selected].top);
            if (item >= 0) {
              SelectItem(loop, item);
              return;
            }
          }
        }
        Step(loop, direction);
        return;
      }
      case VK_RETURN:
        if (loop->selected >= 0)
          ChooseItem(loop, loop->selected);
        return;
      case VK_ESCAPE:
        // The first Escape closes the popup but keeps its title current. A second one reaches the
        // closed-bar switch below and ends the loop.
        loop->open = false;
        loop->selected = -1;
        SendSelect(loop);
        ShowOverlay(loop);
        return;
      case VK_MENU:
      case VK_F10:
        loop->done = true;
        return;
      default:
        break;
    }
    // Virtual key codes of letters and digits equal their upper-case ASCII characters. The range
    // test keeps function keys and the like from being taken for letters.
    const char key = static_cast<char>(vk);
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
      for (int i = 0; i < m->count; ++i)
        if (!IsDivider(m->items[i]) && MnemonicOf(m->items[i].text) == key) {
          SelectItem(loop, i);
          ChooseItem(loop, i);
          return;
        }
      MessageBeep(0);
    }
    return;
  }
  switch (vk) {
    case VK_LEFT:
      Step(loop, -1);
      return;
    case VK_RIGHT:
      Step(loop, 1);
      return;
    case VK_DOWN:
    case VK_RETURN: {
      if (loop->current < 0)
        return;
      const Entry& e = loop->entries[loop->current];
      if (e.popup == nullptr) {
        Choose(loop, e.id);
        return;
      }
      Open(loop, loop->current, true);
      SelectItem(loop, FirstUsableFrom(loop->popup, 0, 1));
      return;
    }
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10:
      loop->done = true;
      return;
    default:
      break;
  }
  const char key = static_cast<char>(vk);
  for (int i = 0; i < loop->entryCount; ++i)
    if (!loop->entries[i].system && loop->entries[i].mnemonic == key && key != 0) {
      if (loop->entries[i].popup == nullptr) {
        Choose(loop, loop->entries[i].id);
        return;
      }
      Open(loop, i, true);
      SelectItem(loop, FirstUsableFrom(loop->popup, 0, 1));
      return;
    }
  // Entry 0 is the system box when the window has one, otherwise the first bar item.
  if (vk == VK_SPACE) {
    Open(loop, 0, true);
    SelectItem(loop, FirstUsableFrom(loop->popup, 0, 1));
    return;
  }
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    MessageBeep(0);
}

// The pointer moved with a button held: the item under it is highlighted, another title of the
// bar opens its popup, anywhere else nothing is.
void Drag(MenuLoop* loop, POINT pt) {
  if (InPopup(loop, pt)) {
    const int item = ItemAt(loop, pt);
    SelectItem(loop, item >= 0 && !IsDivider(MenuOf(loop->popup)->items[item]) ? item : -1);
    return;
  }
  const int entry = EntryAt(loop, pt);
  // Staying on the current title does not reopen its popup; it falls through and clears the item
  // highlight.
  if (entry >= 0 && entry != loop->current) {
    Open(loop, entry, loop->entries[entry].popup != nullptr);
    return;
  }
  if (loop->open)
    SelectItem(loop, -1);
}

void HandleMouse(MenuLoop* loop, const MSG& msg) {
  const UINT message = msg.message;
  const POINT pt = msg.pt;
  if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) {
    if ((msg.wParam & (MK_LBUTTON | MK_RBUTTON)) != 0)
      Drag(loop, pt);
    return;
  }
  const bool down =
      message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN || message == WM_RBUTTONDOWN;
  const bool up = message == WM_LBUTTONUP || message == WM_NCLBUTTONUP || message == WM_RBUTTONUP;
  if (!down && !up)
    return;
  // Pairs a release with an earlier press, or with a button Begin found already down. An unpaired
  // release outside the menu is ignored.
  const bool released = up && loop->pressed;
  loop->pressed = down;
  if (InPopup(loop, pt)) {
    const int item = ItemAt(loop, pt);
    if (item >= 0 && !IsDivider(MenuOf(loop->popup)->items[item])) {
      SelectItem(loop, item);
      if (up)
        ChooseItem(loop, item);
    }
    return;
  }
  const int entry = EntryAt(loop, pt);
  if (entry >= 0) {
    // A press on the title that is already open does nothing, and letting go there leaves the
    // popup open.
    if (down && (entry != loop->current || !loop->open)) {
      if (loop->entries[entry].popup == nullptr) {
        // The press just selects a command title; its command is chosen by a release over the same
        // title.
        Open(loop, entry, false);
      } else {
        Open(loop, entry, true);
      }
    } else if (up && loop->entries[entry].popup == nullptr && entry == loop->current) {
      Choose(loop, loop->entries[entry].id);
    }
    return;
  }
  // A click outside the menu closes it, and so does a press on it let go outside.
  if (down || released)
    loop->done = true;
}

// Covers key-up and character messages too: RunLoop swallows them, though it acts on key-downs
// alone.
bool IsKeyboardMessage(UINT message) {
  return message >= WM_KEYDOWN && message <= WM_SYSCHAR;
}

bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCLBUTTONDBLCLK);
}

// Serves messages until a choice or cancel, then tears down. The window is checked on each turn
// because a dispatched message may destroy it.
void RunLoop(MenuLoop* loop) {
  UserState& u = User();
  u.menuWindow = loop->hwnd;
  while (!loop->done) {
    if (u.stopping || WindowOf(loop->hwnd) == nullptr)
      break;
    MSG msg;
    const ModalStep step = NextModalStep(&msg);
    if (step == ModalStep::kEnd)
      break;
    if (step == ModalStep::kWaited)
      continue;
    if (IsKeyboardMessage(msg.message)) {
      if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
        HandleKey(loop, static_cast<UINT>(msg.wParam));
      continue;
    }
    if (IsMouseMessage(msg.message)) {
      HandleMouse(loop, msg);
      continue;
    }
    DispatchMessage(&msg);
  }
  // Reset before the repaint, so SelectedBarItem already answers -1 while the frame is drawn.
  loop->open = false;
  loop->current = -1;
  activeLoop = nullptr;
  u.menuWindow = nullptr;
  u.menuOverlayShown = false;
  NotifyMenuChanged(loop->hwnd);
  if (WindowOf(loop->hwnd) == nullptr)
    return;
  PaintNonClient(loop->hwnd);
  NotifyPixelsChanged(loop->hwnd);
  // Flags of 0xFFFF with a null menu tell the window that the menu has closed.
  SendMessage(loop->hwnd, WM_MENUSELECT, static_cast<WPARAM>(MAKELONG(0, 0xFFFF)), 0);
  // Posted rather than sent, so the command is handled from the queue and not inside this call.
  if (loop->chose)
    PostMessage(loop->hwnd, loop->fromSystem ? WM_SYSCOMMAND : WM_COMMAND, loop->chosenId, 0);
}

// On success activeLoop is claimed, and the caller must reach RunLoop or clear it. Fails for an
// invalid window, a menu already running, a window without entries, or one destroyed while
// handling WM_INITMENU.
bool Begin(MenuLoop* loop, HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || activeLoop != nullptr)
    return false;
  loop->hwnd = hwnd;
  // A menu started by the mouse begins with the button down, so the coming release must find a
  // press to pair with.
  loop->pressed = User().asyncKeyDown[VK_LBUTTON] || User().asyncKeyDown[VK_RBUTTON];
  CollectEntries(loop);
  if (loop->entryCount == 0)
    return false;
  activeLoop = loop;
  SendMessage(hwnd, WM_INITMENU,
              reinterpret_cast<WPARAM>(
                  w->menu != nullptr && !w->iconic ? w->menu : GetSystemMenu(hwnd, FALSE)),
              0);
  if (WindowOf(hwnd) == nullptr) {
    activeLoop = nullptr;
    return false;
  }
  return true;
}

int FirstBarEntry(const MenuLoop* loop) {
  for (int i = 0; i < loop->entryCount; ++i)
    if (!loop->entries[i].system)
      return i;
  return 0;
}

}  // namespace

// Gives -1 when no loop runs for this window or nothing is current, and also for the system box,
// whose barIndex is -1.
int SelectedBarItem(HWND hwnd) {
  if (activeLoop == nullptr || activeLoop->hwnd != hwnd || activeLoop->current < 0)
    return -1;
  return activeLoop->entries[activeLoop->current].barIndex;
}

void TrackMenuBarKeyboard(HWND hwnd, char key) {
  MenuLoop loop;
  if (!Begin(&loop, hwnd))
    return;
  if (key == 0) {
    Open(&loop, FirstBarEntry(&loop), false);
  } else {
    const char upper = (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : key;
    int found = -1;
    for (int i = 0; i < loop.entryCount; ++i)
      if (!loop.entries[i].system && loop.entries[i].mnemonic == upper)
        found = i;
    if (found < 0) {
      // RunLoop is not reached on this path, so the claim is dropped and the closing WM_MENUSELECT
      // is sent here.
      activeLoop = nullptr;
      MessageBeep(0);
      SendMessage(hwnd, WM_MENUSELECT, static_cast<WPARAM>(MAKELONG(0, 0xFFFF)), 0);
      return;
    }
    if (loop.entries[found].popup == nullptr) {
      loop.current = found;
      // Choose sets done, so RunLoop skips its message loop and goes straight to teardown and
      // posting.
      Choose(&loop, loop.entries[found].id);
    } else {
      Open(&loop, found, true);
      SelectItem(&loop, FirstUsableFrom(loop.popup, 0, 1));
    }
  }
  RunLoop(&loop);
}

void TrackMenuBarMouse(HWND hwnd, POINT screen) {
  MenuLoop loop;
  if (!Begin(&loop, hwnd))
    return;
  const int entry = EntryAt(&loop, screen);
  if (entry < 0) {
    activeLoop = nullptr;
    SendMessage(hwnd, WM_MENUSELECT, static_cast<WPARAM>(MAKELONG(0, 0xFFFF)), 0);
    return;
  }
  Open(&loop, entry, loop.entries[entry].popup != nullptr);
  RunLoop(&loop);
}

void TrackSystemMenu(HWND hwnd) {
  MenuLoop loop;
  if (!Begin(&loop, hwnd))
    return;
  // Without WS_SYSMENU the first entry is a bar item, which must not be opened in place of the
  // system menu.
  if (loop.entryCount == 0 || !loop.entries[0].system) {
    activeLoop = nullptr;
    return;
  }
  Open(&loop, 0, true);
  SelectItem(&loop, FirstUsableFrom(loop.popup, 0, 1));
  RunLoop(&loop);
}

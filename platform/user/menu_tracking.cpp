// The menu bar and its popups on the screen: layout, drawing, and the menu loop that follows the
// mouse and the keyboard (Alt or F10, mnemonics, arrows, Enter, Escape) while the program's other
// messages, its timers among them, keep being served.
#include <algorithm>
#include <cstring>

#include "platform/display/display.h"
#include "platform/gdi.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/menus.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/windows.h"

namespace {

constexpr int kBarPadding = 8;    // blank on each side of a bar item's text
constexpr int kCheckColumn = 16;  // room for the check mark left of a popup item's text
constexpr int kRightMargin = 16;
constexpr int kSeparatorHeight = 9;
constexpr int kMaxEntries = kMaxMenuItems + 1;

// A measuring context: the System font on a scratch surface.
HDC MeasuringDC() {
  static platform::gdi::Surface scratch(1, 1);
  HDC hdc = platform::gdi::CreateSurfaceDC(&scratch, RECT{0, 0, 1, 1});
  if (hdc != nullptr)
    SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SystemFont()));
  return hdc;
}

int ItemHeight(HDC hdc) {
  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  return tm.tmHeight + 2;
}

// Items with no text and no command, and separators, are drawn as dividing lines.
bool IsDivider(const MenuItem& item) {
  return (item.flags & MF_SEPARATOR) != 0 || (item.popup == nullptr && item.text[0] == '\0');
}

bool IsUsable(const MenuItem& item) {
  return (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
}

// The text of an item before its tab, and after it.
void SplitAtTab(const char* text, char* left, char* right) {
  const char* tab = std::strchr(text, '\t');
  if (tab == nullptr) {
    std::snprintf(left, kMenuTextSize, "%s", text);
    right[0] = '\0';
    return;
  }
  std::snprintf(left, kMenuTextSize, "%.*s", static_cast<int>(tab - text), text);
  std::snprintf(right, kMenuTextSize, "%s", tab + 1);
}

// Bar items laid out in window coordinates; a title that starts with a backspace sends it and
// every item after it to the right end of the bar.
int LayoutBar(const WindowObject* w, RECT* rects) {
  MenuObject* m = MenuOf(w->menu);
  if (m == nullptr)
    return 0;
  const RECT bar = MenuBarRect(w);
  HDC hdc = MeasuringDC();
  int x = bar.left;
  int rightFrom = -1;
  int widths[kMaxMenuItems] = {};
  for (int i = 0; i < m->count; ++i) {
    const char* text = m->items[i].text;
    if (text[0] == '\b') {
      if (rightFrom < 0)
        rightFrom = i;
      ++text;
    }
    widths[i] = TextWidthWithoutPrefix(hdc, text) + 2 * kBarPadding;
  }
  DeleteDC(hdc);
  for (int i = 0; i < m->count; ++i) {
    if (i == rightFrom) {
      int rest = 0;
      for (int j = i; j < m->count; ++j) rest += widths[j];
      x = std::max(x, static_cast<int>(bar.right) - rest);
    }
    rects[i] = RECT{x, bar.top, x + widths[i], bar.bottom};
    x += widths[i];
  }
  return m->count;
}

struct PopupLayout {
  int count = 0;
  RECT items[kMaxMenuItems] = {};  // popup coordinates
  int column[kMaxMenuItems] = {};
  int columnLeft[kMaxMenuItems + 1] = {};
  bool columnLine[kMaxMenuItems + 1] = {};
  int columns = 0;
  int tabColumn[kMaxMenuItems + 1] = {};
  SIZE size = {0, 0};
};

void LayoutPopup(HMENU popup, PopupLayout* layout) {
  *layout = PopupLayout{};
  MenuObject* m = MenuOf(popup);
  if (m == nullptr)
    return;
  HDC hdc = MeasuringDC();
  const int itemHeight = ItemHeight(hdc);
  int columnWidth[kMaxMenuItems + 1] = {};
  int tabWidth[kMaxMenuItems + 1] = {};
  int leftWidth[kMaxMenuItems + 1] = {};
  int columnHeight[kMaxMenuItems + 1] = {};
  int column = 0;
  int y = 1;
  for (int i = 0; i < m->count; ++i) {
    const MenuItem& item = m->items[i];
    if (i > 0 && (item.flags & (MF_MENUBARBREAK | MF_MENUBREAK)) != 0) {
      ++column;
      y = 1;
      layout->columnLine[column] = (item.flags & MF_MENUBARBREAK) != 0;
    }
    const int h = IsDivider(item) ? kSeparatorHeight : itemHeight;
    layout->items[i] = RECT{0, y, 0, y + h};
    layout->column[i] = column;
    char left[kMenuTextSize], right[kMenuTextSize];
    SplitAtTab(item.text, left, right);
    leftWidth[column] = std::max(leftWidth[column], TextWidthWithoutPrefix(hdc, left));
    if (right[0] != '\0')
      tabWidth[column] = std::max(tabWidth[column], TextWidthWithoutPrefix(hdc, right) + 16);
    y += h;
    columnHeight[column] = y;
  }
  DeleteDC(hdc);
  layout->count = m->count;
  layout->columns = column + 1;
  int x = 1;
  int height = 0;
  for (int c = 0; c < layout->columns; ++c) {
    if (c > 0 && layout->columnLine[c])
      x += 1;  // the dividing line
    layout->columnLeft[c] = x;
    columnWidth[c] = kCheckColumn + leftWidth[c] + tabWidth[c] + kRightMargin;
    layout->tabColumn[c] = x + kCheckColumn + leftWidth[c] + 16;
    x += columnWidth[c];
    height = std::max(height, columnHeight[c]);
  }
  layout->columnLeft[layout->columns] = x;
  for (int i = 0; i < m->count; ++i) {
    const int c = layout->column[i];
    layout->items[i].left = layout->columnLeft[c];
    layout->items[i].right = layout->columnLeft[c] + columnWidth[c];
  }
  layout->size = SIZE{x + 1, height + 1};
}

void DrawCheckMark(HDC hdc, int x, int y, COLORREF color) {
  // A check of Windows 3.1: a short stroke down to the right, a long one up to the right, two
  // pixels thick.
  static const int offsets[][2] = {{0, 3}, {1, 4}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 1}};
  for (const auto& o : offsets) {
    SetPixel(hdc, x + o[0], y + o[1], color);
    SetPixel(hdc, x + o[0], y + o[1] + 1, color);
  }
}

void DrawPopup(HDC hdc, HMENU popup, const PopupLayout& layout, int selected) {
  MenuObject* m = MenuOf(popup);
  const RECT all = {0, 0, layout.size.cx, layout.size.cy};
  FillSolid(hdc, all, GetSysColor(COLOR_MENU));
  HBRUSH black = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FrameRect(hdc, &all, black);
  for (int c = 1; c < layout.columns; ++c)
    if (layout.columnLine[c])
      VLine(hdc, layout.columnLeft[c] - 1, 1, layout.size.cy - 1, GetSysColor(COLOR_MENUTEXT));
  if (m == nullptr)
    return;
  HGDIOBJ oldFont = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SystemFont()));
  for (int i = 0; i < m->count; ++i) {
    const MenuItem& item = m->items[i];
    const RECT r = layout.items[i];
    if (IsDivider(item)) {
      HLine(hdc, r.left, r.right, r.top + kSeparatorHeight / 2, GetSysColor(COLOR_MENUTEXT));
      continue;
    }
    const bool highlighted = i == selected;
    if (highlighted)
      FillSolid(hdc, r, GetSysColor(COLOR_HIGHLIGHT));
    COLORREF color = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (!IsUsable(item))
      color = GetSysColor(COLOR_GRAYTEXT);
    if ((item.flags & MF_CHECKED) != 0)
      DrawCheckMark(hdc, r.left + 5, r.top + (r.bottom - r.top) / 2 - 4, color);
    char left[kMenuTextSize], right[kMenuTextSize];
    SplitAtTab(item.text, left, right);
    DrawTextWithPrefix(hdc, r.left + kCheckColumn, r.top + 1, left, color);
    if (right[0] != '\0')
      DrawTextWithPrefix(hdc, layout.tabColumn[layout.column[i]], r.top + 1, right, color);
  }
  SelectObject(hdc, oldFont);
}

// One place the menu loop can select: the system-menu box or an item of the bar.
struct Entry {
  bool system;
  int barIndex;  // -1 for the system menu
  RECT rect;     // screen coordinates
  HMENU popup;   // null for a bar item that is a command
  UINT id;
  char mnemonic;
};

struct MenuLoop {
  HWND hwnd = nullptr;
  Entry entries[kMaxEntries];
  int entryCount = 0;
  int current = -1;  // entry
  bool open = false;
  HMENU popup = nullptr;
  PopupLayout layout;
  POINT popupAt = {0, 0};  // screen
  int selected = -1;       // item of the open popup
  bool done = false;
  bool chose = false;
  bool fromSystem = false;
  UINT chosenId = 0;
};

MenuLoop* activeLoop = nullptr;

void CollectEntries(MenuLoop* loop) {
  WindowObject* w = WindowOf(loop->hwnd);
  loop->entryCount = 0;
  const POINT origin = {w->window.left, w->window.top};
  if ((w->style & WS_SYSMENU) != 0) {
    RECT box = w->iconic
                   ? RECT{0, 0, w->window.right - w->window.left, w->window.bottom - w->window.top}
                   : SysMenuBoxRect(w);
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
  PaintNonClient(loop->hwnd);
  NotifyPixelsChanged(loop->hwnd);
}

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

int FirstUsableFrom(HMENU popup, int from, int step) {
  MenuObject* m = MenuOf(popup);
  if (m == nullptr || m->count == 0)
    return -1;
  int i = from;
  for (int n = 0; n < m->count; ++n) {
    i = (i + m->count) % m->count;
    if (!IsDivider(m->items[i]))
      return i;
    i += step;
  }
  return -1;
}

void Open(MenuLoop* loop, int entry, bool open) {
  if (entry < 0 || entry >= loop->entryCount)
    return;
  loop->current = entry;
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
    if (!activeLoop || activeLoop != loop || loop->done)
      return;
    LayoutPopup(e.popup, &loop->layout);
    POINT at = {e.rect.left, e.rect.bottom + 1};
    WindowObject* w = WindowOf(loop->hwnd);
    if (w != nullptr && w->iconic)
      at = {e.rect.left, e.rect.top - loop->layout.size.cy};
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    if (at.x + loop->layout.size.cx > screenWidth)
      at.x = std::max(0, screenWidth - static_cast<int>(loop->layout.size.cx));
    if (at.y < 0)
      at.y = 0;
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

void SelectItem(MenuLoop* loop, int item) {
  if (item == loop->selected)
    return;
  loop->selected = item;
  SendSelect(loop);
  ShowOverlay(loop);
}

// The item in the next or previous column at about the same height.
int ItemInColumn(const MenuLoop* loop, int column, int y) {
  int best = -1;
  for (int i = 0; i < loop->layout.count; ++i) {
    if (loop->layout.column[i] != column || IsDivider(MenuOf(loop->popup)->items[i]))
      continue;
    if (best < 0 || (loop->layout.items[i].top <= y))
      best = i;
  }
  return best;
}

void Step(MenuLoop* loop, int direction) {
  const int n = loop->entryCount;
  if (n == 0)
    return;
  int next = (loop->current + direction + n) % n;
  Open(loop, next, loop->open);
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
  if (vk == VK_SPACE) {
    Open(loop, 0, true);
    SelectItem(loop, FirstUsableFrom(loop->popup, 0, 1));
    return;
  }
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    MessageBeep(0);
}

void HandleMouse(MenuLoop* loop, UINT message, POINT pt) {
  const bool down =
      message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN || message == WM_RBUTTONDOWN;
  const bool up = message == WM_LBUTTONUP || message == WM_NCLBUTTONUP || message == WM_RBUTTONUP;
  if (!down && !up)
    return;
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
    if (down && (entry != loop->current || !loop->open)) {
      if (loop->entries[entry].popup == nullptr) {
        Open(loop, entry, false);
      } else {
        Open(loop, entry, true);
      }
    } else if (up && loop->entries[entry].popup == nullptr && entry == loop->current) {
      Choose(loop, loop->entries[entry].id);
    }
    return;
  }
  if (down)
    loop->done = true;  // a click outside the menu closes it
}

bool IsKeyboardMessage(UINT message) {
  return message >= WM_KEYDOWN && message <= WM_SYSCHAR;
}

bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCLBUTTONDBLCLK);
}

void RunLoop(MenuLoop* loop) {
  UserState& u = User();
  u.menuWindow = loop->hwnd;
  while (!loop->done) {
    if (u.stopping || WindowOf(loop->hwnd) == nullptr)
      break;
    MSG msg;
    if (!TakeMessage(&msg, nullptr, 0, 0, true)) {
      if (!WaitForWork())
        break;
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (IsKeyboardMessage(msg.message)) {
      if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
        HandleKey(loop, static_cast<UINT>(msg.wParam));
      continue;
    }
    if (IsMouseMessage(msg.message)) {
      HandleMouse(loop, msg.message, msg.pt);
      continue;
    }
    DispatchMessage(&msg);
  }
  loop->open = false;
  loop->current = -1;
  activeLoop = nullptr;
  u.menuWindow = nullptr;
  u.menuOverlayShown = false;
  if (WindowOf(loop->hwnd) == nullptr)
    return;
  PaintNonClient(loop->hwnd);
  NotifyPixelsChanged(loop->hwnd);
  SendMessage(loop->hwnd, WM_MENUSELECT, static_cast<WPARAM>(MAKELONG(0, 0xFFFF)), 0);
  if (loop->chose)
    PostMessage(loop->hwnd, loop->fromSystem ? WM_SYSCOMMAND : WM_COMMAND, loop->chosenId, 0);
}

bool Begin(MenuLoop* loop, HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || activeLoop != nullptr)
    return false;
  loop->hwnd = hwnd;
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

int SelectedBarItem(HWND hwnd) {
  if (activeLoop == nullptr || activeLoop->hwnd != hwnd || activeLoop->current < 0)
    return -1;
  return activeLoop->entries[activeLoop->current].barIndex;
}

void DrawMenuBarInto(HWND hwnd, HDC hdc, const RECT& bar, int selected) {
  WindowObject* w = WindowOf(hwnd);
  FillSolid(hdc, bar, GetSysColor(COLOR_MENU));
  MenuObject* m = MenuOf(w->menu);
  if (m == nullptr)
    return;
  RECT rects[kMaxMenuItems];
  const int n = LayoutBar(w, rects);
  HGDIOBJ oldFont = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SystemFont()));
  for (int i = 0; i < n; ++i) {
    const MenuItem& item = m->items[i];
    const char* text = item.text[0] == '\b' ? item.text + 1 : item.text;
    const bool highlighted = i == selected;
    if (highlighted)
      FillSolid(hdc, rects[i], GetSysColor(COLOR_HIGHLIGHT));
    COLORREF color = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (!IsUsable(item))
      color = GetSysColor(COLOR_GRAYTEXT);
    DrawTextWithPrefix(hdc, rects[i].left + kBarPadding, rects[i].top + 1, text, color);
  }
  SelectObject(hdc, oldFont);
}

int MenuBarItemAt(HWND hwnd, POINT screen) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return -1;
  RECT rects[kMaxMenuItems];
  const int n = LayoutBar(w, rects);
  const int x = screen.x - w->window.left, y = screen.y - w->window.top;
  for (int i = 0; i < n; ++i)
    if (x >= rects[i].left && x < rects[i].right && y >= rects[i].top && y < rects[i].bottom)
      return i;
  return -1;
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
      activeLoop = nullptr;
      MessageBeep(0);
      SendMessage(hwnd, WM_MENUSELECT, static_cast<WPARAM>(MAKELONG(0, 0xFFFF)), 0);
      return;
    }
    if (loop.entries[found].popup == nullptr) {
      loop.current = found;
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
  if (loop.entryCount == 0 || !loop.entries[0].system) {
    activeLoop = nullptr;
    return;
  }
  Open(&loop, 0, true);
  SelectItem(&loop, FirstUsableFrom(loop.popup, 0, 1));
  RunLoop(&loop);
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || rect == nullptr || MenuOf(menu) == nullptr || w->iconic)
    return FALSE;
  RECT bar[kMaxMenuItems];
  const int n = LayoutBar(w, bar);
  const POINT origin = {w->window.left, w->window.top};
  if (menu == w->menu) {
    if (position >= static_cast<UINT>(n))
      return FALSE;
    const RECT& r = bar[position];
    *rect = RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
    return TRUE;
  }
  MenuObject* m = MenuOf(w->menu);
  for (int i = 0; m != nullptr && i < n; ++i) {
    if (m->items[i].popup != menu)
      continue;
    PopupLayout layout;
    LayoutPopup(menu, &layout);
    if (position >= static_cast<UINT>(layout.count))
      return FALSE;
    POINT at = {bar[i].left + origin.x, bar[i].bottom + origin.y + 1};
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    if (at.x + layout.size.cx > screenWidth)
      at.x = std::max(0, screenWidth - static_cast<int>(layout.size.cx));
    const RECT& r = layout.items[position];
    *rect = RECT{r.left + at.x, r.top + at.y, r.right + at.x, r.bottom + at.y};
    return TRUE;
  }
  return FALSE;
}

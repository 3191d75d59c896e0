// The list box control: a column of text items in a white field, one of them selected (drawn in
// the highlight colours), the focused one inside a dotted frame while the list has the focus.
// With WS_VSCROLL a vertical scroll bar (a child scroll bar control) shows whenever the items do
// not all fit. The keyboard moves the selection (arrows, Page Up/Down, Home, End, a typed letter
// for the next item that starts with it); the mouse selects the item under the pointer as long
// as the button is down, scrolling while the pointer is above or below the list; a second press
// on the same item soon after the first is a double click. With LBS_NOTIFY the parent hears
// LBN_SELCHANGE when the user moved the selection and LBN_DBLCLK for a double click.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/user/dialogs/dialogs.h"
#include "platform/user/dialogs/internal/dialog_state.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/timers.h"
#include "platform/user/windows.h"

namespace platform::user::dialogs {

namespace {

constexpr int kTextMargin = 2;  // pixels left of an item's text
constexpr int kMostItems = 32767;
constexpr UINT kDragScrollTimer = 0x1B;
constexpr UINT kDragScrollMs = 100;
constexpr DWORD kDoubleClickMs = 500;

int Count(const ControlData& c) {
  return static_cast<int>(c.items.size());
}

// The height of a row: the font's, measured when the font is set.
int MeasureItemHeight(HWND hwnd) {
  HDC hdc = GetDC(hwnd);
  if (hdc == nullptr)
    return 16;
  SelectObject(hdc, reinterpret_cast<HGDIOBJ>(FontOf(hwnd)));
  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  ReleaseDC(hwnd, hdc);
  return std::max(1, static_cast<int>(tm.tmHeight));
}

int ItemHeight(HWND hwnd) {
  ControlData& c = ControlOf(hwnd);
  if (c.itemHeight <= 0)
    c.itemHeight = MeasureItemHeight(hwnd);
  return c.itemHeight;
}

int ClientHeight(HWND hwnd) {
  return hwnd->client.bottom - hwnd->client.top;
}
int ClientWidth(HWND hwnd) {
  return hwnd->client.right - hwnd->client.left;
}

// Whole items that fit (at least one).
int Visible(HWND hwnd) {
  return std::max(1, ClientHeight(hwnd) / ItemHeight(hwnd));
}

int MostTop(HWND hwnd, const ControlData& c) {
  return std::max(0, Count(c) - Visible(hwnd));
}

// Shown by the list, whether or not the dialog shows yet.
bool BarShown(const ControlData& c) {
  return WindowOf(c.bar) != nullptr && c.bar->visible;
}

// The width the items are drawn in: the client area less the bar when it shows.
int ItemsWidth(HWND hwnd, const ControlData& c) {
  const int bar = BarShown(c) ? GetSystemMetrics(SM_CXVSCROLL) - 1 : 0;
  return std::max(0, ClientWidth(hwnd) - bar);
}

RECT ItemRect(HWND hwnd, const ControlData& c, int index) {
  const int h = ItemHeight(hwnd);
  const int y = (index - c.top) * h;
  return RECT{0, y, ItemsWidth(hwnd, c), y + h};
}

// The bar sits at the right edge; its outer lines fall under the list's own frame.
void LayOutBar(HWND hwnd, ControlData& c) {
  if (c.bar == nullptr)
    return;
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  const bool needed = Count(c) > Visible(hwnd);
  MoveWindow(c.bar, ClientWidth(hwnd) - width + 1, -1, width, ClientHeight(hwnd) + 2, FALSE);
  SetScrollRange(c.bar, SB_CTL, 0, std::max(1, MostTop(hwnd, c)), FALSE);
  SetScrollPos(c.bar, SB_CTL, c.top, TRUE);
  if (needed != BarShown(c)) {
    ShowWindow(c.bar, needed ? SW_SHOWNA : SW_HIDE);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

void SetTop(HWND hwnd, ControlData& c, int top) {
  top = std::clamp(top, 0, MostTop(hwnd, c));
  if (top == c.top)
    return;
  c.top = top;
  if (c.bar != nullptr)
    SetScrollPos(c.bar, SB_CTL, c.top, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ScrollIntoView(HWND hwnd, ControlData& c, int index) {
  if (index < 0)
    return;
  if (index < c.top)
    SetTop(hwnd, c, index);
  else if (index >= c.top + Visible(hwnd))
    SetTop(hwnd, c, index - Visible(hwnd) + 1);
}

void Notify(HWND hwnd, WORD code) {
  if ((hwnd->style & LBS_NOTIFY) != 0)
    NotifyParent(hwnd, code);
}

// Selects `index` (-1: none), frames it and brings it into view; true when the selection moved.
bool Select(HWND hwnd, ControlData& c, int index) {
  index = index < 0 || Count(c) == 0 ? -1 : std::min(index, Count(c) - 1);
  const bool moved = index != c.selected;
  c.selected = index;
  if (index >= 0)
    c.focusItem = index;
  ScrollIntoView(hwnd, c, index);
  InvalidateRect(hwnd, nullptr, TRUE);
  return moved;
}

// The user's choice: selected and, when it moved, told to the parent.
void Choose(HWND hwnd, ControlData& c, int index) {
  if (Select(hwnd, c, index))
    Notify(hwnd, LBN_SELCHANGE);
}

bool StartsWith(const std::string& item, const char* prefix) {
  for (size_t i = 0; prefix[i] != '\0'; ++i) {
    if (i >= item.size())
      return false;
    if (std::tolower(static_cast<unsigned char>(item[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// The first item after `after` (-1: from the first) whose text starts with `prefix`, wrapping.
int Find(const ControlData& c, int after, const char* prefix) {
  const int count = Count(c);
  if (count == 0 || prefix == nullptr)
    return static_cast<int>(LB_ERR);
  const int start = after < 0 || after >= count ? 0 : after + 1;
  for (int n = 0; n < count; ++n) {
    const int i = (start + n) % count;
    if (StartsWith(c.items[static_cast<size_t>(i)], prefix))
      return i;
  }
  return static_cast<int>(LB_ERR);
}

int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y)
      return x - y;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

LRESULT Insert(HWND hwnd, ControlData& c, int index, const char* text) {
  if (Count(c) >= kMostItems)
    return LB_ERRSPACE;
  std::string item = text != nullptr ? text : "";
  if (index < 0 || index > Count(c))
    index = Count(c);
  c.items.insert(c.items.begin() + index, std::move(item));
  // The focus frame goes with the selected item; without one it stays in its row.
  if (c.selected >= index) {
    if (c.focusItem == c.selected)
      ++c.focusItem;
    ++c.selected;
  }
  LayOutBar(hwnd, c);
  InvalidateRect(hwnd, nullptr, TRUE);
  return index;
}

LRESULT Delete(HWND hwnd, ControlData& c, int index) {
  if (index < 0 || index >= Count(c))
    return LB_ERR;
  c.items.erase(c.items.begin() + index);
  if (c.selected == index)
    c.selected = -1;
  else if (c.selected > index)
    --c.selected;
  if (c.focusItem > index || c.focusItem >= Count(c))
    c.focusItem = std::max(0, c.focusItem - 1);
  c.top = std::min(c.top, MostTop(hwnd, c));
  LayOutBar(hwnd, c);
  InvalidateRect(hwnd, nullptr, TRUE);
  return Count(c);
}

// The item under a point of the client area, kept inside the items shown; -1 when there are none.
int ItemAt(HWND hwnd, const ControlData& c, int y) {
  if (Count(c) == 0)
    return -1;
  const int last = std::min(Count(c), c.top + Visible(hwnd)) - 1;
  return std::clamp(c.top + (y < 0 ? 0 : y / ItemHeight(hwnd)), c.top, last);
}

// What a key does to the focused item; false for a key the list box leaves alone.
bool KeyTarget(HWND hwnd, const ControlData& c, WPARAM key, int* target) {
  const int from = c.selected >= 0 ? c.selected : c.focusItem;
  const int page = std::max(1, Visible(hwnd) - 1);
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      *target = c.selected < 0 ? from : from - 1;
      return true;
    case VK_DOWN:
    case VK_RIGHT:
      *target = c.selected < 0 ? from : from + 1;
      return true;
    case VK_PRIOR:
      *target = from - page;
      return true;
    case VK_NEXT:
      *target = from + page;
      return true;
    case VK_HOME:
      *target = 0;
      return true;
    case VK_END:
      *target = Count(c) - 1;
      return true;
    default:
      return false;
  }
}

// Asks a LBS_WANTKEYBOARDINPUT list box's parent first: -1 the list's own way, -2 done, else an
// index to select.
LRESULT AskParent(HWND hwnd, const ControlData& c, UINT message, WPARAM key) {
  HWND parent = GetParent(hwnd);
  if ((hwnd->style & LBS_WANTKEYBOARDINPUT) == 0 || parent == nullptr)
    return -1;
  return SendMessage(parent, message, key,
                     MAKELPARAM(HandleWordOf(hwnd), static_cast<WORD>(c.focusItem)));
}

void DragStep(HWND hwnd, ControlData& c) {
  if (c.dragDirection < 0 && c.top > 0)
    Choose(hwnd, c, c.top - 1);
  else if (c.dragDirection > 0 && c.top + Visible(hwnd) < Count(c))
    Choose(hwnd, c, c.top + Visible(hwnd));
}

void EndDrag(HWND hwnd, ControlData& c) {
  if (!c.dragging)
    return;
  c.dragging = false;
  c.dragDirection = 0;
  KillTimer(hwnd, kDragScrollTimer);
  if (GetCapture() == hwnd)
    ReleaseCapture();
}

// The dotted focus frame drawn by inverting every other pixel, so that it shows on the white
// field and on the highlight alike.
void InvertedFocusFrame(HDC hdc, const RECT& r) {
  auto invert = [hdc](int x, int y) { SetPixel(hdc, x, y, GetPixel(hdc, x, y) ^ 0xFFFFFF); };
  for (int x = r.left; x < r.right; x += 2) {
    invert(x, r.top);
    if (r.bottom - 1 > r.top)
      invert(x, r.bottom - 1);
  }
  for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
    invert(r.left, y);
    if (r.right - 1 > r.left)
      invert(r.right - 1, y);
  }
}

void Paint(HWND hwnd, ControlData& c) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == nullptr)
    return;
  RECT field = {0, 0, ItemsWidth(hwnd, c), ClientHeight(hwnd)};
  HBRUSH brush = ControlColors(hwnd, hdc, CTLCOLOR_LISTBOX);
  FillRect(hdc, &field, brush);
  SelectObject(hdc, reinterpret_cast<HGDIOBJ>(FontOf(hwnd)));
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const COLORREF text = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
  SetBkMode(hdc, TRANSPARENT);
  const int last = std::min(Count(c), c.top + Visible(hwnd) + 1);
  for (int i = c.top; i < last; ++i) {
    RECT r = ItemRect(hwnd, c, i);
    r.bottom = std::min(r.bottom, field.bottom);
    if (r.top >= r.bottom)
      break;
    const std::string& item = c.items[static_cast<size_t>(i)];
    if (i == c.selected && enabled) {
      FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(hdc, text);
    }
    if (!item.empty())
      ExtTextOut(hdc, kTextMargin, r.top, ETO_CLIPPED, &r, item.c_str(),
                 static_cast<UINT>(item.size()), nullptr);
  }
  // The focus frame: on the focused item, or where the first item would be in an empty list.
  if (GetFocus() == hwnd) {
    RECT r = Count(c) == 0 ? ItemRect(hwnd, c, c.top) : ItemRect(hwnd, c, c.focusItem);
    r.bottom = std::min(r.bottom, field.bottom);
    if (r.top >= 0 && r.top < r.bottom)
      InvertedFocusFrame(hdc, r);
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlData& c = ControlOf(hwnd);
  switch (message) {
    case WM_NCCREATE:
      // A window slot used again: nothing of the last list box in it stays.
      c = ControlData{};
      c.stamp = hwnd->creationOrder;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE:
      if ((hwnd->style & WS_VSCROLL) != 0)
        c.bar = CreateWindow("ScrollBar", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd, nullptr,
                             hwnd->instance, nullptr);
      LayOutBar(hwnd, c);
      return 0;
    case WM_SETFONT: {
      c.font = reinterpret_cast<HFONT>(wParam);
      c.itemHeight = MeasureItemHeight(hwnd);
      // Whole items only: the list loses what a part item would take.
      if ((hwnd->style & LBS_NOINTEGRALHEIGHT) == 0) {
        const int h = ItemHeight(hwnd);
        const int spare = ClientHeight(hwnd) % h;
        if (spare != 0 && ClientHeight(hwnd) > h) {
          const int width = hwnd->window.right - hwnd->window.left;
          const int height = hwnd->window.bottom - hwnd->window.top - spare;
          SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        }
      }
      LayOutBar(hwnd, c);
      if (lParam != 0)
        InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(c.font);
    case WM_SIZE:
      c.top = std::min(c.top, MostTop(hwnd, c));
      LayOutBar(hwnd, c);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_CTLCOLOR: {
      // The bar asks its parent, the list; the list asks its own.
      HWND parent = GetParent(hwnd);
      const LRESULT brush = parent != nullptr ? SendMessage(parent, message, wParam, lParam) : 0;
      return brush != 0 ? brush : DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_SETFOCUS:
      ControlTookFocus(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS:
      EndDrag(hwnd, c);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_ADDSTRING: {
      const char* text = reinterpret_cast<const char*>(lParam);
      int at = Count(c);
      if ((hwnd->style & LBS_SORT) != 0) {
        const std::string item = text != nullptr ? text : "";
        at = static_cast<int>(std::upper_bound(c.items.begin(), c.items.end(), item,
                                               [](const std::string& a, const std::string& b) {
                                                 return CompareNoCase(a, b) < 0;
                                               }) -
                              c.items.begin());
      }
      return Insert(hwnd, c, at, text);
    }
    case LB_INSERTSTRING: {
      const int index = static_cast<int>(static_cast<int16_t>(LOWORD_P(wParam)));
      if (index > Count(c))
        return LB_ERR;
      return Insert(hwnd, c, index, reinterpret_cast<const char*>(lParam));
    }
    case LB_DELETESTRING:
      return Delete(hwnd, c, static_cast<int16_t>(LOWORD_P(wParam)));
    case LB_RESETCONTENT:
      c.items.clear();
      c.selected = -1;
      c.focusItem = 0;
      c.top = 0;
      LayOutBar(hwnd, c);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_GETCOUNT:
      return Count(c);
    case LB_GETCURSEL:
      return c.selected >= 0 ? c.selected : LB_ERR;
    case LB_SETCURSEL: {
      const int index = static_cast<int16_t>(LOWORD_P(wParam));
      if (index >= Count(c) || index < -1) {
        Select(hwnd, c, -1);
        return LB_ERR;
      }
      Select(hwnd, c, index);
      return index < 0 ? LB_ERR : index;
    }
    case LB_GETTEXT: {
      const int index = static_cast<int16_t>(LOWORD_P(wParam));
      if (index < 0 || index >= Count(c) || lParam == 0)
        return LB_ERR;
      const std::string& item = c.items[static_cast<size_t>(index)];
      std::memcpy(reinterpret_cast<char*>(lParam), item.c_str(), item.size() + 1);
      return static_cast<LRESULT>(item.size());
    }
    case LB_GETTEXTLEN: {
      const int index = static_cast<int16_t>(LOWORD_P(wParam));
      if (index < 0 || index >= Count(c))
        return LB_ERR;
      return static_cast<LRESULT>(c.items[static_cast<size_t>(index)].size());
    }
    case LB_FINDSTRING:
      return Find(c, static_cast<int16_t>(LOWORD_P(wParam)), reinterpret_cast<const char*>(lParam));
    case LB_SELECTSTRING: {
      const int found =
          Find(c, static_cast<int16_t>(LOWORD_P(wParam)), reinterpret_cast<const char*>(lParam));
      if (found >= 0)
        Select(hwnd, c, found);
      return found;
    }
    case LB_GETTOPINDEX:
      return c.top;
    case LB_SETTOPINDEX: {
      const int index = static_cast<int16_t>(LOWORD_P(wParam));
      if (index < 0 || index >= std::max(1, Count(c)))
        return LB_ERR;
      SetTop(hwnd, c, index);
      return 0;
    }
    case LB_GETITEMHEIGHT:
      return ItemHeight(hwnd);
    case WM_VSCROLL: {
      const int page = std::max(1, Visible(hwnd) - 1);
      switch (GET_WM_VSCROLL_CODE(wParam, lParam)) {
        case SB_LINEUP:
          SetTop(hwnd, c, c.top - 1);
          break;
        case SB_LINEDOWN:
          SetTop(hwnd, c, c.top + 1);
          break;
        case SB_PAGEUP:
          SetTop(hwnd, c, c.top - page);
          break;
        case SB_PAGEDOWN:
          SetTop(hwnd, c, c.top + page);
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          SetTop(hwnd, c, GET_WM_VSCROLL_POS(wParam, lParam));
          break;
        case SB_TOP:
          SetTop(hwnd, c, 0);
          break;
        case SB_BOTTOM:
          SetTop(hwnd, c, MostTop(hwnd, c));
          break;
        default:
          break;
      }
      UpdateWindow(hwnd);
      return 0;
    }
    case WM_KEYDOWN: {
      const LRESULT asked = AskParent(hwnd, c, WM_VKEYTOITEM, wParam);
      if (asked == -2 || !IsWindow(hwnd))
        return 0;
      if (asked >= 0) {
        Choose(hwnd, c, static_cast<int>(asked));
        return 0;
      }
      int target = 0;
      if (!KeyTarget(hwnd, c, wParam, &target))
        return DefWindowProc(hwnd, message, wParam, lParam);
      if (Count(c) > 0)
        Choose(hwnd, c, std::clamp(target, 0, Count(c) - 1));
      return 0;
    }
    case WM_CHAR: {
      const LRESULT asked = AskParent(hwnd, c, WM_CHARTOITEM, wParam);
      if (asked == -2 || !IsWindow(hwnd))
        return 0;
      if (asked >= 0) {
        Choose(hwnd, c, static_cast<int>(asked));
        return 0;
      }
      const char typed[2] = {static_cast<char>(wParam), '\0'};
      if (static_cast<unsigned char>(typed[0]) <= ' ')
        return 0;
      const int found = Find(c, c.selected >= 0 ? c.selected : c.focusItem - 1, typed);
      if (found >= 0)
        Choose(hwnd, c, found);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      c.passListUpOn = false;
      if (c.dragging && !PointInClient(hwnd, lParam)) {
        // A press elsewhere while the list holds the mouse: the release was lost.
        EndDrag(hwnd, c);
        c.passListUpOn = true;
        PassMouseOn(hwnd, WM_LBUTTONDOWN, lParam);
        return 0;
      }
      if (GetFocus() != hwnd)
        SetFocus(hwnd);
      const int at = ItemAt(hwnd, c, GET_Y_LPARAM(lParam));
      const bool onItem = at >= 0 && GET_Y_LPARAM(lParam) < (at - c.top + 1) * ItemHeight(hwnd);
      const DWORD now = GetMessageTime();
      const bool twice = message == WM_LBUTTONDBLCLK ||
                         (onItem && at == c.lastDownItem && now - c.lastDownTime <= kDoubleClickMs);
      c.lastDownItem = twice ? -1 : (onItem ? at : -1);
      c.lastDownTime = now;
      if (at < 0)
        return 0;
      Choose(hwnd, c, at);
      UpdateWindow(hwnd);
      if (twice && onItem) {
        Notify(hwnd, LBN_DBLCLK);
        return 0;
      }
      c.dragging = true;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!c.dragging)
        return 0;
      const int y = GET_Y_LPARAM(lParam);
      const int direction = y < 0 ? -1 : y >= Visible(hwnd) * ItemHeight(hwnd) ? 1 : 0;
      if (direction == 0) {
        Choose(hwnd, c, ItemAt(hwnd, c, y));
        KillTimer(hwnd, kDragScrollTimer);
      } else if (direction != c.dragDirection) {
        c.dragDirection = direction;
        DragStep(hwnd, c);
        SetTimer(hwnd, kDragScrollTimer, kDragScrollMs, nullptr);
      }
      c.dragDirection = direction;
      UpdateWindow(hwnd);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kDragScrollTimer) {
        if (!c.dragging || c.dragDirection == 0)
          KillTimer(hwnd, kDragScrollTimer);
        else
          DragStep(hwnd, c);
      }
      return 0;
    case WM_LBUTTONUP:
      if (!c.dragging && c.passListUpOn && !PointInClient(hwnd, lParam))
        PassMouseOn(hwnd, WM_LBUTTONUP, lParam);
      c.passListUpOn = false;
      EndDrag(hwnd, c);
      return 0;
    case WM_PAINT:
      Paint(hwnd, c);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::user::dialogs

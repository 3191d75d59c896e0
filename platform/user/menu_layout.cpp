// The menu bar and its popups laid out and drawn in the System font, as Windows 3.1 shows them.
#include "platform/user/internal/menu_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/menus.h"
#include "platform/user/painting.h"
#include "platform/user/windows.h"

namespace {

constexpr int kBarPadding = 8;    // blank on each side of a bar item's text
constexpr int kCheckColumn = 16;  // room for the check mark left of a popup item's text
constexpr int kRightMargin = 16;
// Odd, so that the line DrawPopup draws at offset 9 / 2 = 4 has four blank rows above it and four
// below.
constexpr int kSeparatorHeight = 9;

// A measuring context: the System font on a scratch surface.
HDC MeasuringDC() {
  // The surface outlives the call because the context handed back still refers to it. One pixel is
  // enough, since the callers here measure text and never draw. The caller deletes the context.
  static platform::gdi::Surface scratch(1, 1);
  HDC hdc = platform::gdi::CreateSurfaceDC(&scratch, RECT{0, 0, 1, 1});
  if (hdc != nullptr)
    SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SystemFont()));
  return hdc;
}

// The font's height plus one row above and one below; DrawPopup starts the text at top + 1 to
// match.
int ItemHeight(HDC hdc) {
  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  return tm.tmHeight + 2;
}

// The text of an item before its tab, and after it.
void SplitAtTab(const char* text, char* left, char* right) {
  // Both buffers must hold kMenuTextSize characters. The first tab splits: "Open\tCtrl+O" gives
  // "Open" and "Ctrl+O", and a second tab would stay in the right part. Without a tab the right
  // part is empty, which callers take as nothing to align.
  const char* tab = std::strchr(text, '\t');
  if (tab == nullptr) {
    std::snprintf(left, kMenuTextSize, "%s", text);
    right[0] = '\0';
    return;
  }
  std::snprintf(left, kMenuTextSize, "%.*s", static_cast<int>(tab - text), text);
  std::snprintf(right, kMenuTextSize, "%s", tab + 1);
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

}  // namespace

// The id plays no part: an item without text or popup is a divider whatever its command, while a
// textless item that opens a popup is not.
bool IsDivider(const MenuItem& item) {
  return (item.flags & MF_SEPARATOR) != 0 || (item.popup == nullptr && item.text[0] == '\0');
}

bool IsUsable(const MenuItem& item) {
  return (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
}

namespace {

// Lays the bar's titles out from `left`, `top` to `right`; answers the number of lines.
int FlowBar(const MenuObject* m, int left, int top, int right, RECT* rects) {
  // Widths are measured in a pass of their own because the right-aligned group is placed by its
  // total width, which must be known before its first item is. `rects`, when given, needs room for
  // m->count entries.
  HDC hdc = MeasuringDC();
  int rightFrom = -1;
  int widths[kMaxMenuItems] = {};
  for (int i = 0; i < m->count; ++i) {
    const char* text = m->items[i].text;
    if (text[0] == '\b') {
      // The first backspace starts the right-hand group; on later items the mark is just skipped,
      // so it is not measured as text.
      if (rightFrom < 0)
        rightFrom = i;
      ++text;
    }
    widths[i] = TextWidthWithoutPrefix(hdc, text) + 2 * kBarPadding;
  }
  DeleteDC(hdc);
  int x = left;
  int line = 0;
  for (int i = 0; i < m->count; ++i) {
    if (i == rightFrom) {
      int rest = 0;
      for (int j = i; j < m->count; ++j) rest += widths[j];
      // The group moves to a new line as a whole if it does not fit. With a bar from 0 to 200, x
      // at 110 and a group 40 wide, it stays on the line and starts at 200 - 40 = 160; with a bar
      // ending at 120 it wraps and starts at 80. The test x > left keeps an overwide group from
      // leaving an empty line before it.
      if (x + rest > right && x > left) {
        ++line;
        x = left;
      }
      // The larger of the two, so the group neither overlaps the titles before it nor starts left
      // of the bar when it is wider than the line.
      x = std::max(x, right - rest);
    } else if (x + widths[i] > right && x > left) {
      ++line;
      x = left;
    }
    const int y = top + line * kMenuBarLine;
    if (rects != nullptr)
      rects[i] = RECT{x, y, x + widths[i], y + kMenuBarLine};
    x += widths[i];
  }
  return line + 1;
}

}  // namespace

int MenuBarLines(HMENU menu, int width) {
  const MenuObject* m = MenuOf(menu);
  if (m == nullptr)
    return 1;
  return FlowBar(m, 0, 0, width, nullptr);
}

int LayoutBar(const WindowObject* w, RECT* rects) {
  MenuObject* m = MenuOf(w->menu);
  if (m == nullptr)
    return 0;
  const RECT bar = MenuBarRect(w);
  FlowBar(m, bar.left, bar.top, bar.right, rects);
  return m->count;
}

POINT PopupPlace(const RECT& item, SIZE size) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  POINT at = {item.left, item.bottom + 1};
  // For a screen 480 high, an item from 432 to 450 and a popup 100 high, 451 + 100 is too low, so
  // the popup opens at 432 - 100 = 332. Where there is no room above either, it rests on the
  // bottom edge and may cover the item.
  if (at.y + size.cy > screenHeight)
    at.y = item.top - size.cy >= 0 ? item.top - size.cy : screenHeight - size.cy;
  if (at.x + size.cx > screenWidth)
    at.x = screenWidth - size.cx;
  // Last, so that a popup larger than the screen shows its top left corner and loses its far end.
  at.x = std::max<LONG>(0, at.x);
  at.y = std::max<LONG>(0, at.y);
  return at;
}

// Works in two passes: the first stacks the items and finds the widest text of each column, the
// second turns those widths into left and right edges. An unknown menu leaves a layout with no
// items and no size.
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
  // Row 0 belongs to the frame; the + 1 on the final size leaves the same room at the bottom and
  // right.
  int y = 1;
  for (int i = 0; i < m->count; ++i) {
    const MenuItem& item = m->items[i];
    // A break on the first item is ignored, so column 0 is never empty.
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
    // The 16 is the gap between the two texts, counted only in columns that have tabbed text.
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
    // With texts 60 and 40 wide and x at 1, the column is 16 + 60 + 56 + 16 = 148 wide; the tabbed
    // text starts at 93 and ends at 133, 16 short of the column's end at 149.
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

// `layout` must come from LayoutPopup for this menu as it is now, because the loop runs over the
// menu's items and indexes the layout with them.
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
    // Dividers are done before the highlight, so a selected one looks no different.
    if (IsDivider(item)) {
      HLine(hdc, r.left, r.right, r.top + kSeparatorHeight / 2, GetSysColor(COLOR_MENUTEXT));
      continue;
    }
    const bool highlighted = i == selected;
    if (highlighted)
      FillSolid(hdc, r, GetSysColor(COLOR_HIGHLIGHT));
    COLORREF color = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    // Comes after the highlight colour and overrides it: a greyed or disabled item keeps its grey
    // text on the highlighted background.
    if (!IsUsable(item))
      color = GetSysColor(COLOR_GRAYTEXT);
    // The mark fills rows 1 to 6 below the given y, so the 4 centres it: in an item 18 high, y is
    // 5 and rows 6 to 11 are drawn.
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
    // Skips the same mark FlowBar skipped, so the text drawn is the text measured.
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
  // The bar is laid out in window coordinates, so the point is moved there first. Right and bottom
  // edges are exclusive: a point on the border of two titles belongs to the later one.
  const int x = screen.x - w->window.left, y = screen.y - w->window.top;
  for (int i = 0; i < n; ++i)
    if (x >= rects[i].left && x < rects[i].right && y >= rects[i].top && y < rects[i].bottom)
      return i;
  return -1;
}

// Answers in screen coordinates for the window's bar itself or a popup hung directly on it; deeper
// popups give FALSE. The popup need not be open: its place is worked out anew through LayoutPopup
// and PopupPlace.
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
    // PopupPlace compares with the screen's size, so the bar item is shifted to screen coordinates
    // before the call.
    const POINT at = PopupPlace(RECT{bar[i].left + origin.x, bar[i].top + origin.y,
                                     bar[i].right + origin.x, bar[i].bottom + origin.y},
                                layout.size);
    const RECT& r = layout.items[position];
    *rect = RECT{r.left + at.x, r.top + at.y, r.right + at.x, r.bottom + at.y};
    return TRUE;
  }
  return FALSE;
}

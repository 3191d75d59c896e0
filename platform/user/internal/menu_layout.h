// How the menu bar and its popups are laid out and drawn, shared by the drawing of the bar and
// the menu loop that tracks it.
#pragma once

#include "platform/user/internal/user_state.h"

// Where each item of a popup lies, in popup coordinates, and the columns they fall into.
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

// One line of the menu bar; a bar of n lines is n of them and its dividing line tall.
inline constexpr int kMenuBarLine = 18;

// Items with no text and no command, and separators, are drawn as dividing lines.
bool IsDivider(const MenuItem& item);
bool IsUsable(const MenuItem& item);
// Bar items laid out in window coordinates; a title that starts with a backspace sends it and
// every item after it to the right end of the bar. Titles that do not fit on a line go on to the
// next, as many lines as it takes. Answers the number of items.
int LayoutBar(const WindowObject* w, RECT* rects);
// How many lines the bar of `menu` takes in a bar `width` pixels wide (1 when it has no items).
int MenuBarLines(HMENU menu, int width);
// Where a popup of `size` opens for the item at `item` (screen coordinates): below it, or above it
// where there is no room below, moved left or up as far as it takes to be on the screen.
POINT PopupPlace(const RECT& item, SIZE size);
void LayoutPopup(HMENU popup, PopupLayout* layout);
// The popup with item `selected` highlighted (-1: none), into a context of its size.
void DrawPopup(HDC hdc, HMENU popup, const PopupLayout& layout, int selected);

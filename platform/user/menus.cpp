// Menus as data: bars and popups with their items and the system menu.
#include "platform/user/menus.h"

#include <cstdio>
#include <cstring>

#include "platform/user/internal/user_state.h"
#include "platform/user/windows.h"

namespace {

// Keeps menus in a fixed pool inside the shared user state, where a handle is the address of a
// pool slot. Public calls validate handles through MenuOf, and those that address an item by
// command or position resolve it with FindMenuItem. New content is built by FillItem, while
// InsertAt and RemoveAt keep each item array packed. Windows refer to menus by handle, so
// destroying a menu also clears those references. The system menu is an ordinary popup, built when
// first asked for and updated before it opens.
HMENU NewMenu(bool popup) {
  for (MenuObject& m : User().menus)
    if (!m.inUse) {
      m = MenuObject{};
      m.inUse = true;
      m.isPopup = popup;
      return &m;
    }
  return nullptr;
}

// The stored flags of an item: the state and kind bits, never the call's addressing bits.
constexpr UINT kStoredFlags = MF_GRAYED | MF_DISABLED | MF_BITMAP | MF_CHECKED | MF_POPUP |
                              MF_MENUBARBREAK | MF_MENUBREAK | MF_OWNERDRAW | MF_SEPARATOR;

// Overwrites the item even when it fails on an invalid popup handle, so callers fill a local item
// and copy it on success. With MF_POPUP, newItem is a menu handle; otherwise it is the command.
bool FillItem(MenuItem* item, UINT flags, uintptr_t newItem, LPCSTR text) {
  *item = MenuItem{};
  item->flags = flags & kStoredFlags;
  if ((flags & MF_POPUP) != 0) {
    item->popup = reinterpret_cast<HMENU>(newItem);
    if (MenuOf(item->popup) == nullptr)
      return false;
    // A menu made by CreateMenu becomes a popup once it is attached to an item.
    item->popup->isPopup = true;
  } else {
    item->id = static_cast<UINT>(newItem);
  }
  if ((flags & MF_SEPARATOR) == 0 && (flags & MF_BITMAP) == 0 && text != nullptr)
    std::snprintf(item->text, sizeof item->text, "%s", text);
  // An empty text item without a command is drawn as a separator, as Windows does.
  return true;
}

// A position of -1 or past the end appends. Fails when the menu is full or the item is invalid,
// leaving the existing items as they were.
bool InsertAt(HMENU menu, int position, UINT flags, uintptr_t newItem, LPCSTR text) {
  MenuObject* m = MenuOf(menu);
  if (m == nullptr || m->count >= kMaxMenuItems)
    return false;
  if (position < 0 || position > m->count)
    position = m->count;
  MenuItem item;
  if (!FillItem(&item, flags, newItem, text))
    return false;
  // Shifts from the end so nothing is overwritten: inserting at 1 into A, B, C moves C to 3, then
  // B to 2.
  for (int i = m->count; i > position; --i) m->items[i] = m->items[i - 1];
  m->items[position] = item;
  ++m->count;
  return true;
}

// With destroyPopup false, an attached popup survives and its handle stays valid for reuse.
bool RemoveAt(HMENU menu, int position, bool destroyPopup) {
  MenuObject* m = MenuOf(menu);
  if (m == nullptr || position < 0 || position >= m->count)
    return false;
  if (destroyPopup && m->items[position].popup != nullptr)
    DestroyMenu(m->items[position].popup);
  for (int i = position; i + 1 < m->count; ++i) m->items[i] = m->items[i + 1];
  --m->count;
  m->items[m->count] = MenuItem{};
  return true;
}

}  // namespace

// Checks the handle as a plain number before reading through it: it must lie within the pool and
// at the start of a slot. An address one byte into a slot leaves remainder 1 and gives null, as
// does a free slot.
MenuObject* MenuOf(HMENU menu) {
  UserState& u = User();
  const auto address = reinterpret_cast<uintptr_t>(menu);
  const auto first = reinterpret_cast<uintptr_t>(&u.menus[0]);
  const auto last = reinterpret_cast<uintptr_t>(&u.menus[kMaxMenus - 1]);
  if (address < first || address > last || (address - first) % sizeof(MenuObject) != 0)
    return nullptr;
  return menu->inUse ? menu : nullptr;
}

// By position, looks in this menu alone. By command, searches depth first through nested popups,
// so container may be a submenu; items that own a popup and separators never match. The outputs
// are left untouched when nothing is found.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* container, int* position) {
  MenuObject* m = MenuOf(menu);
  if (m == nullptr)
    return nullptr;
  if ((flags & MF_BYPOSITION) != 0) {
    if (item >= static_cast<UINT>(m->count))
      return nullptr;
    if (container != nullptr)
      *container = menu;
    if (position != nullptr)
      *position = static_cast<int>(item);
    return &m->items[item];
  }
  for (int i = 0; i < m->count; ++i) {
    MenuItem& it = m->items[i];
    if (it.popup != nullptr) {
      MenuItem* found = FindMenuItem(it.popup, item, flags, container, position);
      if (found != nullptr)
        return found;
    } else if (it.id == item && (it.flags & MF_SEPARATOR) == 0) {
      if (container != nullptr)
        *container = menu;
      if (position != nullptr)
        *position = i;
      return &it;
    }
  }
  return nullptr;
}

HMENU CreateMenu() {
  return NewMenu(false);
}

HMENU CreatePopupMenu() {
  return NewMenu(true);
}

// Destroys nested popups first, because resetting the object wipes the item list that leads to
// them.
BOOL DestroyMenu(HMENU menu) {
  MenuObject* m = MenuOf(menu);
  if (m == nullptr)
    return FALSE;
  for (int i = 0; i < m->count; ++i)
    if (m->items[i].popup != nullptr)
      DestroyMenu(m->items[i].popup);
  *m = MenuObject{};
  UserState& u = User();
  for (WindowObject& w : u.windows) {
    if (w.inUse && w.menu == menu)
      w.menu = nullptr;
    if (w.inUse && w.systemMenu == menu)
      w.systemMenu = nullptr;
  }
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  return MenuOf(menu) != nullptr ? TRUE : FALSE;
}

HMENU GetMenu(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  return w != nullptr && w->parent == nullptr ? w->menu : nullptr;
}

// Refused for windows with a parent. The replaced menu is not destroyed, so it remains the
// caller's to free or reuse. Swapping one bar for another just redraws it.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || w->parent != nullptr || (menu != nullptr && MenuOf(menu) == nullptr))
    return FALSE;
  const bool had = w->menu != nullptr;
  w->menu = menu;
  if (had != (menu != nullptr)) {
    // The client area grows or shrinks by the bar.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  } else {
    DrawMenuBar(hwnd);
  }
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuObject* m = MenuOf(menu);
  if (m == nullptr || position < 0 || position >= m->count)
    return nullptr;
  return m->items[position].popup;
}

int GetMenuItemCount(HMENU menu) {
  MenuObject* m = MenuOf(menu);
  return m != nullptr ? m->count : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuObject* m = MenuOf(menu);
  if (m == nullptr || position < 0 || position >= m->count)
    return 0xFFFFFFFF;
  return m->items[position].popup != nullptr ? 0xFFFFFFFF : m->items[position].id;
}

// Returns the copied length without the terminator: \"Open\" into a buffer of 4 gives \"Ope\" and
// 3. Without a buffer it returns the full length.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  MenuItem* it = FindMenuItem(menu, item, flags);
  if (it == nullptr)
    return 0;
  if (buffer == nullptr || size <= 0)
    return static_cast<int>(std::strlen(it->text));
  std::snprintf(buffer, static_cast<size_t>(size), "%s", it->text);
  return static_cast<int>(std::strlen(buffer));
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = FindMenuItem(menu, item, flags);
  if (it == nullptr)
    return 0xFFFFFFFF;
  // For a popup, the item count goes above the low byte of flags: 3 items with just MF_POPUP
  // (0x10) give 0x310.
  if (it->popup != nullptr)
    return (static_cast<UINT>(GetMenuItemCount(it->popup)) << 8) |
           (it->flags & (kStoredFlags & 0xFF));
  return it->flags;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
  HMENU container = nullptr;
  int position = -1;
  if (FindMenuItem(menu, item, flags, &container, &position) == nullptr)
    return FALSE;
  return RemoveAt(container, position, true) ? TRUE : FALSE;
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
  HMENU container = nullptr;
  int position = -1;
  if (FindMenuItem(menu, item, flags, &container, &position) == nullptr)
    return FALSE;
  return RemoveAt(container, position, false) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t newItem, LPCSTR text) {
  return InsertAt(menu, -1, flags, newItem, text) ? TRUE : FALSE;
}

// By command, the new item goes in front of the one found, possibly inside a submenu; if none is
// found, it is appended to the given menu.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, uintptr_t newItem, LPCSTR text) {
  if ((flags & MF_BYPOSITION) != 0) {
    const int at = position == 0xFFFFFFFF ? -1 : static_cast<int>(position);
    return InsertAt(menu, at, flags, newItem, text) ? TRUE : FALSE;
  }
  HMENU container = nullptr;
  int at = -1;
  if (FindMenuItem(menu, position, MF_BYCOMMAND, &container, &at) == nullptr)
    return AppendMenu(menu, flags, newItem, text);
  return InsertAt(container, at, flags, newItem, text) ? TRUE : FALSE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, uintptr_t newItem, LPCSTR text) {
  MenuItem* it = FindMenuItem(menu, position, flags);
  if (it == nullptr)
    return FALSE;
  // Built aside first, so a failed change leaves the old item intact.
  MenuItem replacement;
  if (!FillItem(&replacement, flags, newItem, text))
    return FALSE;
  *it = replacement;
  return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItem* it = FindMenuItem(menu, item, check);
  if (it == nullptr)
    return 0xFFFFFFFF;
  const DWORD old = it->flags & MF_CHECKED;
  if ((check & MF_CHECKED) != 0)
    it->flags |= MF_CHECKED;
  else
    it->flags &= ~MF_CHECKED;
  return old;
}

// Returns the previous grey and disabled bits, or -1 when the item is not found. Passing neither
// bit enables the item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuItem* it = FindMenuItem(menu, item, enable);
  if (it == nullptr)
    return static_cast<BOOL>(-1);
  const BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

namespace {

HMENU StandardSystemMenu() {
  HMENU menu = NewMenu(true);
  if (menu == nullptr)
    return nullptr;
  menu->isSystem = true;
  AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc");
  return menu;
}

}  // namespace

// Reverting destroys the window's copy and returns null; the next call without revert builds a
// fresh standard menu. Windows without WS_SYSMENU get null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || (w->style & WS_SYSMENU) == 0)
    return nullptr;
  if (revert) {
    if (w->systemMenu != nullptr)
      DestroyMenu(w->systemMenu);
    w->systemMenu = nullptr;
    return nullptr;
  }
  if (w->systemMenu == nullptr)
    w->systemMenu = StandardSystemMenu();
  return w->systemMenu;
}

// The states Windows gives the system menu before it opens: what the window cannot do now is
// greyed. Items the program greyed itself (Close, say) stay greyed.
void PrepareSystemMenu(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (w == nullptr || menu == nullptr)
    return;
  const bool sizable = (w->style & WS_THICKFRAME) != 0;
  // Skips commands the program has removed from the menu. On a maximized window, for example,
  // Restore is enabled while Move, Size and Maximize are greyed.
  auto set = [&](UINT id, bool enabled) {
    MenuItem* it = FindMenuItem(menu, id, MF_BYCOMMAND);
    if (it != nullptr)
      it->flags = enabled ? (it->flags & ~(MF_GRAYED | MF_DISABLED)) : (it->flags | MF_GRAYED);
  };
  set(SC_RESTORE, w->iconic || w->zoomed);
  set(SC_MOVE, !w->zoomed);
  set(SC_SIZE, sizable && !w->iconic && !w->zoomed);
  set(SC_MINIMIZE, (w->style & WS_MINIMIZEBOX) != 0 && !w->iconic);
  set(SC_MAXIMIZE, (w->style & WS_MAXIMIZEBOX) != 0 && !w->zoomed);
  // There is no list of tasks to switch to on the desktops this runs on.
  set(SC_TASKLIST, false);
}

// Fails when the window has no bar; otherwise the bar is redrawn along with the rest of the frame.
BOOL DrawMenuBar(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || w->menu == nullptr)
    return FALSE;
  PaintNonClient(hwnd);
  return TRUE;
}

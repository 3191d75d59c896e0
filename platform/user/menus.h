// Menus: menu bars and popups as data, with column breaks, check marks, greyed items and the
// system menu. Choosing an item with the mouse or the keyboard posts WM_COMMAND (WM_SYSCOMMAND for
// the system menu) to the window.
#pragma once

#include "platform/user/user_types.h"

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Also destroys the popups it holds.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// A menu resource by name ("KOVA"), a fresh copy for every call.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// Answers the item's flags (MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_MENUBARBREAK, MF_SEPARATOR,
// MF_POPUP with the item count in the high byte), or -1 (0xFFFFFFFF) for no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// `item` is a position with MF_BYPOSITION, else a command number (searched in popups too).
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
// `newItem` is a command number, or the popup's HMENU cast to UINT_PTR with MF_POPUP.
BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t newItem, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, uintptr_t newItem, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, uintptr_t newItem, LPCSTR text);
// Answer the previous state (MF_CHECKED / MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// The window's own copy of the system menu; `revert` TRUE puts back the standard one.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL DrawMenuBar(HWND hwnd);

// Where an item is on the screen: an item of the window's menu bar, or an item of one of its
// popups as the popup opens below its title (screen coordinates). FALSE for anything else.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect);

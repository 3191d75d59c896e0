// The resource loaders of the window layer: menus built from their templates and strings copied
// from the string table.
#include "platform/user/resources.h"

#include <cstdio>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/user/menus.h"

namespace {

// Builds one level of a menu template, starting at item *at; a popup item builds its own level
// from the items that follow it.
HMENU BuildLevel(const platform::user::MenuTemplateItem* items, int count, int* at, bool popup) {
  HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
  if (menu == nullptr)
    return nullptr;
  while (*at < count) {
    const platform::user::MenuTemplateItem& item = items[(*at)++];
    const UINT flags = item.flags & ~MF_END;
    if ((flags & MF_POPUP) != 0) {
      HMENU sub = BuildLevel(items, count, at, true);
      AppendMenu(menu, flags, reinterpret_cast<uintptr_t>(sub), item.text);
    } else {
      AppendMenu(menu, flags, item.id, item.text);
    }
    if ((item.flags & MF_END) != 0)
      break;
  }
  return menu;
}

}  // namespace

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  const auto* menu = static_cast<const platform::user::MenuTemplate*>(
      platform::FindResourceData(instance, name, RT_MENU));
  if (menu == nullptr)
    return nullptr;
  int at = 0;
  return BuildLevel(menu->items, menu->count, &at, false);
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0)
    return 0;
  buffer[0] = '\0';
  const auto* text = static_cast<const char*>(
      platform::FindResourceData(instance, MAKEINTRESOURCE(static_cast<int>(id)), RT_STRING));
  if (text == nullptr)
    return 0;
  std::snprintf(buffer, static_cast<size_t>(size), "%s", text);
  return static_cast<int>(std::strlen(buffer));
}

// The resource loaders of the window layer: menus built from their templates and strings copied
// from the string table.
#include "platform/user/resources.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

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

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
  using platform::user::kMenuResourceCount;
  using platform::user::kMenuResources;
  if (name == nullptr || IS_INTRESOURCE(name))
    return nullptr;
  for (int i = 0; i < kMenuResourceCount; ++i) {
    if (strcasecmp(kMenuResources[i].name, name) != 0)
      continue;
    int at = 0;
    return BuildLevel(kMenuResources[i].items, kMenuResources[i].count, &at, false);
  }
  return nullptr;
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0)
    return 0;
  buffer[0] = '\0';
  for (int i = 0; i < platform::user::kStringResourceCount; ++i) {
    if (platform::user::kStringResources[i].id != id)
      continue;
    std::snprintf(buffer, static_cast<size_t>(size), "%s",
                  platform::user::kStringResources[i].text);
    return static_cast<int>(std::strlen(buffer));
  }
  return 0;
}

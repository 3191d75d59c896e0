// Menus and strings as a program's resources hold them: the program registers its table with
// the kernel (RegisterInstance), and the loaders find them through the instance handle.
#pragma once

#include "platform/user/user_types.h"

namespace platform::user {

// One item of a menu template in resource order: an item with MF_POPUP opens a level that the
// following items fill, up to and including the item flagged MF_END; MF_END on an item of the
// top level ends the menu.
struct MenuTemplateItem {
  UINT flags;
  UINT id;
  const char* text;
};

// The data of an RT_MENU resource.
struct MenuTemplate {
  const MenuTemplateItem* items;
  int count;
};

}  // namespace platform::user

// String `id` of the string table into `buffer`, cut to size - 1; answers the length, 0 if none.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

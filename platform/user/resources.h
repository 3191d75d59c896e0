// The menu and string resources built into the executable, as data (resources/ defines the
// tables; the window layer looks them up by name or number, as a loader reads an executable's
// resources).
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

struct MenuResource {
  const char* name;
  const MenuTemplateItem* items;
  int count;
};

struct StringResource {
  UINT id;
  const char* text;
};

extern const MenuResource kMenuResources[];
extern const int kMenuResourceCount;
extern const StringResource kStringResources[];
extern const int kStringResourceCount;

}  // namespace platform::user

// String `id` of the string table into `buffer`, cut to size - 1; answers the length, 0 if none.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// Dialog templates as data: the dialog's box in dialog units, its styles, caption and font, and
// every control with its class, id, text, box and styles, as a resource compiler lays them out.
// They are the data of a program's RT_DIALOG resources.
#pragma once

#include "platform/user/dialogs/dialog_types.h"

namespace platform::user {

struct DialogItemTemplate {
  const char* className;  // "Button", "Edit", "Static", "ScrollBar", "ListBox"
  int id;                 // -1 for a control nobody addresses
  const char* text;       // an icon static holds the icon's name
  int x, y, cx, cy;       // dialog units, in the dialog's client area
  DWORD style;            // WS_CHILD and WS_VISIBLE are implied
};

struct DialogTemplate {
  DWORD style;  // WS_ and DS_ flags
  int x, y, cx, cy;
  const char* caption;
  int pointSize;
  const char* faceName;
  const DialogItemTemplate* items;
  int count;
};

// The template of dialog `name` (MAKEINTRESOURCE(id) or a text) among the RT_DIALOG resources of
// `instance`; null when there is none.
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name);

}  // namespace platform::user

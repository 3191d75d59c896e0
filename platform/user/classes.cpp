// Window classes, registered by name; names match without regard to case, as on Windows.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/user/internal/user_state.h"
#include "platform/user/windows.h"

namespace {

// Gives the slot of a class, or -1. A null or integer name is turned away before the string
// comparison, which would otherwise read it as a pointer.
int FindClass(LPCSTR name) {
  if (name == nullptr || IS_INTRESOURCE(name))
    return -1;
  UserState& u = User();
  for (int i = 0; i < kMaxClasses; ++i)
    if (u.classes[i].inUse && strcasecmp(u.classes[i].name, name) == 0)
      return i;
  return -1;
}

}  // namespace

int ClassIndexOf(LPCSTR name) {
  return FindClass(name);
}

// Returns 0 for an incomplete description, for a name already taken in whatever case, and when the
// table is full.
ATOM RegisterClass(const WNDCLASS* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
      wc->lpszClassName[0] == '\0' || wc->lpfnWndProc == nullptr)
    return 0;
  if (FindClass(wc->lpszClassName) >= 0)
    return 0;
  UserState& u = User();
  for (int i = 0; i < kMaxClasses; ++i) {
    ClassEntry& c = u.classes[i];
    if (c.inUse)
      continue;
    c = ClassEntry{};
    c.inUse = true;
    c.wc = *wc;
    std::snprintf(c.name, sizeof c.name, "%s", wc->lpszClassName);
    // The stored pointers are turned to the entry's own copies, so the class does not depend on
    // how long the caller keeps its strings.
    c.wc.lpszClassName = c.name;
    if (wc->lpszMenuName != nullptr && IS_INTRESOURCE(wc->lpszMenuName)) {
      c.menuNumber = reinterpret_cast<uintptr_t>(wc->lpszMenuName);
    } else if (wc->lpszMenuName != nullptr) {
      std::snprintf(c.menuName, sizeof c.menuName, "%s", wc->lpszMenuName);
      c.wc.lpszMenuName = c.menuName;
    }
    // The atom is the slot plus 0xC000, so slot 3 gives 0xC003 and a success is never 0.
    return static_cast<ATOM>(0xC000 + i);
  }
  return 0;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  const int index = FindClass(className);
  if (index < 0)
    return FALSE;
  UserState& u = User();
  // Windows remember their class by slot number. Freeing a slot in use would leave them pointing
  // at an empty entry, or at whichever class is registered there next.
  for (const WindowObject& w : u.windows)
    if (w.inUse && w.classIndex == index)
      return FALSE;  // a window of the class still exists
  u.classes[index] = ClassEntry{};
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc) {
  const int index = FindClass(className);
  if (index < 0 || wc == nullptr)
    return FALSE;
  *wc = User().classes[index].wc;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || buffer == nullptr || size <= 0 || w->classIndex < 0)
    return 0;
  // snprintf reports the length it wanted, not what it wrote. "Button" into 4 bytes stores "But"
  // and returns 3.
  return std::snprintf(buffer, static_cast<size_t>(size), "%s",
                       User().classes[w->classIndex].name) >= size
             ? size - 1
             : static_cast<int>(std::strlen(buffer));
}

// The platform's own dialogs (print, search) open over the middle of their owner, kept on the
// screen.
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/windows.h"

namespace platform::user {

void CenterOverOwner(HWND dialog) {
  RECT box = {};
  GetWindowRect(dialog, &box);
  RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HWND owner = GetWindow(dialog, GW_OWNER);
  RECT over = area;
  if (owner != nullptr)
    GetWindowRect(owner, &over);
  const LONG width = box.right - box.left;
  const LONG height = box.bottom - box.top;
  LONG x = (over.left + over.right - width) / 2;
  LONG y = (over.top + over.bottom - height) / 2;
  if (x + width > area.right)
    x = area.right - width;
  if (y + height > area.bottom)
    y = area.bottom - height;
  if (x < 0)
    x = 0;
  if (y < 0)
    y = 0;
  MoveWindow(dialog, x, y, width, height, FALSE);
}

}  // namespace platform::user

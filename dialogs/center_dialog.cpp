/*
 * Both rectangles are read before anything moves, so a failed read leaves the dialog in place; the
 * client centre is converted to screen coordinates before half the dialog's size is subtracted.
 */
#include "dialogs/center_dialog.h"

#include "winstate/window_state.h"

void CenterDialog(HWND dialog) {
  RECT box;
  if (!GetWindowRect(dialog, &box))
    return;
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;

  RECT client;
  if (!GetClientRect(MainWindow, &client))
    return;
  POINT centre = {client.right / 2, client.bottom / 2};
  ClientToScreen(MainWindow, &centre);

  SetWindowPos(dialog, nullptr, centre.x - width / 2, centre.y - height / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

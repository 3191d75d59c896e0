/*
 * Composes the whole desktop and copies out the pixels within the dialog's window rectangle, frame
 * and caption included.
 */
#include "tests/platform/user/dialogs/dialog_picture.h"

#include "platform/user/session.h"

namespace dialog_test {

platform::gdi::Surface DialogPicture(HWND dialog) {
  const platform::gdi::Surface& desktop = platform::user::ComposeDesktop();
  RECT r;
  GetWindowRect(dialog, &r);
  platform::gdi::Surface out(r.right - r.left, r.bottom - r.top);
  // Parts of the dialog beyond the desktop's edge are not copied.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      if (desktop.Contains(r.left + x, r.top + y))
        out.At(x, y) = desktop.At(r.left + x, r.top + y);
  return out;
}

}  // namespace dialog_test

// A dialog as it shows on the desktop, for pictures of dialogs compared with goldens.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace dialog_test {

// The open dialog's window cut out of the desktop.
platform::gdi::Surface DialogPicture(HWND dialog);

}  // namespace dialog_test

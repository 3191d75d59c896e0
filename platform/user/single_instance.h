// One running copy per user and display. The first copy answers on a UNIX socket in the user's
// private runtime folder; a second copy that reaches it (and whose peer is the same user) is told
// that a previous instance exists, and FindWindow, IsIconic, ShowWindow and SetFocus on the window
// it finds then act on the first copy's window.
#pragma once

#include "platform/user/user_types.h"

namespace platform::user {
// Claims the name for this process; answers true when a previous instance holds it. Headless
// desktops are private to their process, so there it never finds one.
bool PreviousInstanceExists(const char* applicationName);
// Gives up the claim (at exit; also done by ResetForTest).
void ReleaseInstance();
// The previous instance's handle an entry point receives: null unless PreviousInstanceExists
// answered true. Only its presence carries meaning. (The program's own handle is the one its
// resources were registered under, RegisterInstance in platform/kernel/kernel.h.)
HINSTANCE PreviousInstanceHandle(const char* applicationName);
}  // namespace platform::user

// Message boxes and beeps.
#pragma once

#include "platform/user/user_types.h"

// A modal box with the text, an icon and buttons of `type`; timers and paints go on while it is
// open. A null caption shows "Error". Answers IDOK, IDCANCEL, IDRETRY, ...; Escape answers
// IDCANCEL where there is a Cancel button, Enter the default button. 0 when it cannot be shown.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Type 0 (and -1) is the default sound.
void MessageBeep(UINT type);

namespace platform::user {
// Beeps sounded since the layer was reset (tests read it).
int BeepCount();
}  // namespace platform::user

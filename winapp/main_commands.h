// The menu commands of the main window.
#pragma once

#include "platform/user/user_types.h"

// Carries out command `id`; false when it is none of the program's, so the default window
// procedure gets it. `*result` is the command's answer (the print command's, else 0).
bool RunMainCommand(HWND window, UINT id, LRESULT* result);

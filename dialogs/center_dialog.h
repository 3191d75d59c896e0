// Placement of the program's dialogs.
#pragma once

#include "platform/user/user.h"

// Moves the dialog, keeping its size and without repainting it, so that its centre lies on the
// centre of the main window's client area. It is not kept on the screen: a dialog over a window
// near an edge opens partly off it.
void CenterDialog(HWND dialog);

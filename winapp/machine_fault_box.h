// The window's word on what keeps the machine from asking its drives at all (no process can be
// started to ask them, say): without it every drive would just be missing.
#pragma once

#include "platform/user/user.h"

// Shows what the machine reports since it was last asked in a message box over `window`: once
// while it lasts, so that refreshes every second stack no boxes, and again should it come back
// after a survey without it. The surveys go on trying all the while.
void TellMachineFault(HWND window);

// Starting a timer of the main window, asking the user to retry while none is left.
#pragma once

#include "platform/user/user.h"

// Starts timer `id` of `window` (with `callback`, or none); while no timer is left, shows "Too
// many clocks or timers" with Retry and Cancel. Retry tries again, as often as the user asks;
// Cancel destroys the window, which ends the program, and answers false.
bool StartTimerOrAsk(HWND window, UINT id, UINT elapseMs, TIMERPROC callback);

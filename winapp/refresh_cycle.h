// One tick of the refresh timer: rescan the drives, repaint only the rows that changed, marked
// with the way they went, and ring while a drive is under a limit.
#pragma once

#include "platform/user/user_types.h"

void RunRefreshCycle(HWND window);

// The exported procedures of the program's modal dialogs: "Update Rate" (dialog 100), "Warning
// Bell Thresholds" (dialog 200) and the About box (dialog 300). Each answers TRUE for a message it
// handles, a brush for the colour requests it answers, FALSE for everything else.
#pragma once

#include "platform/user/user.h"

LRESULT UPDRMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WARNBELLMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ABOUTMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The commands of the main window that open the program's dialogs or print, and the alarm's
// timer callback. The window procedure calls these; each runs its dialog with a procedure
// instance made for the call and freed after it, the main window as owner.
#pragma once

#include "platform/user/user.h"

// "&Update Rate..." (dialog 100), "&Warn Bell..." (dialog 200), "&About..." (dialog 300).
void RunUpdateRateDialog(HWND owner);
void RunWarningLimitsDialog(HWND owner);
void RunAboutDialog(HWND owner);

// "&Print...": prints the table; the answer is the command's result.
LRESULT PrintTable(HWND owner);

// The callback of timer 2: blinks the marks of drives under a limit.
LRESULT WARNBLINK(HWND window, UINT message, UINT id, DWORD time);

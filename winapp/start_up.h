// The Windows edition's start-up: one copy only, the class KOVA, the main window sized from the
// screen, the two timers, the Drives menu, the message loop.
#pragma once

#include "platform/user/user_types.h"

// Answers the program's exit code: 0 after the window was closed (or a second copy refused),
// -1 when the class cannot be registered, 2 when the window cannot be created.
int KovaWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// The two halves of it: everything up to showing the window, false when the program ends there
// (with `*exitCode`); then the message loop until the quit message, which answers the exit code.
bool StartKova(HINSTANCE instance, HINSTANCE previousInstance, int showCommand, int* exitCode);
int RunKovaMessageLoop();

// The main window's rectangle on a desktop of `right` x `bottom` pixels at `pixelsPerInch`
// across: 4 3/4 inches wide, centred, from 3/16 of the height down, half the height high.
RECT MainWindowRect(int right, int bottom, int pixelsPerInch);

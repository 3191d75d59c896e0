// What the main window sets up when it is created and takes down when it is destroyed.
#pragma once

#include "platform/kernel/kernel.h"
#include "platform/user/user_types.h"

// The procedure instance of the alarm's timer callback, made at start-up and freed with the
// window.
extern FARPROC WarnBlinkInstance;

// The drawing objects, the configuration and the first scan.
void SetUpMainWindow(HWND window);
// The scan at window creation: with nothing present before, it reads every drive's static
// information; what it finds present is what the first refresh compares with.
void RunFirstScan();
// Stops both timers, frees the callback's instance and the drawing objects, lets the help engine
// go and posts the quit message.
void TakeDownMainWindow(HWND window);

// The Windows edition's resources, handed to the platform when the program starts.
#pragma once

#include "platform/base/windows_types.h"

namespace resources {

// Registers the menu KOVA, dialogs 100 to 400, the string table, the icon KOVA and the nine
// drive-type bitmaps, and answers the instance handle that LoadMenu, DialogBox, LoadString,
// LoadIcon and LoadBitmap find them through; and hands the help file KOVA.HLP to the help engine
// (RegisterHelpFiles), where WinHelp finds it. The same handle on every call.
HINSTANCE RegisterKovaResources();

}  // namespace resources

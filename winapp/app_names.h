// The names and numbers the Windows edition's shell shares: its class, caption, timers and menu
// commands.
#pragma once

#include "platform/user/user_types.h"

// The class name is also the name of the menu and icon resources and the caption of the start-up
// message boxes.
inline constexpr char kClassName[] = "KOVA";
inline constexpr char kCaption[] = "Ovametric";
inline constexpr char kHelpFile[] = "KOVA.HLP";
inline constexpr char kHelpOnHelpFile[] = "WINHELP.HLP";

inline constexpr UINT kRefreshTimer = 1;
inline constexpr UINT kBlinkTimer = 2;
inline constexpr UINT kBlinkMs = 1000;

// Menu commands.
inline constexpr UINT kCmdPrint = 1025;
inline constexpr UINT kCmdExit = 1050;
inline constexpr UINT kCmdFirstDrive = 2025;  // A:; a drive's item is 2000 + 25 x its index
inline constexpr UINT kCmdLastDrive = 2650;   // Z:
inline constexpr UINT kCmdChart = 3050;
inline constexpr UINT kCmdUpdateRate = 3100;
inline constexpr UINT kCmdWarnBell = 3150;
inline constexpr UINT kCmdSaveConfig = 3250;
inline constexpr UINT kCmdHelpContents = 4050;
inline constexpr UINT kCmdHelpSearch = 4100;
inline constexpr UINT kCmdAbout = 4200;
inline constexpr UINT kCmdOnTop = 5000;
inline constexpr UINT kCmdHelpOnHelp = 5001;

inline constexpr UINT DriveCommand(int d) {
  return static_cast<UINT>(2000 + 25 * d);
}

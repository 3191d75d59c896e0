// The main window's menu commands and the help files its Help menu opens.
#pragma once

#include "platform/user/user_types.h"
#include "resources/resource_ids.h"

inline constexpr char kHelpFile[] = "KOVA.HLP";
inline constexpr char kHelpOnHelpFile[] = "WINHELP.HLP";

// Menu commands.
inline constexpr UINT kCmdPrint = IDM_PRINT;
inline constexpr UINT kCmdExit = IDM_EXIT;
inline constexpr UINT kCmdFirstDrive = IDM_DRIVE_A;  // a drive's item is 2000 + 25 x its index
inline constexpr UINT kCmdLastDrive = IDM_DRIVE_Z;
inline constexpr UINT kCmdChart = IDM_CHART;
inline constexpr UINT kCmdUpdateRate = IDM_UPDATE_RATE;
inline constexpr UINT kCmdWarnBell = IDM_WARN_BELL;
inline constexpr UINT kCmdSaveConfig = IDM_SAVE_CONFIG;
inline constexpr UINT kCmdHelpContents = IDM_HELP_CONTENTS;
inline constexpr UINT kCmdHelpSearch = IDM_HELP_SEARCH;
inline constexpr UINT kCmdAbout = IDM_ABOUT;
inline constexpr UINT kCmdOnTop = IDM_ALWAYS_ON_TOP;
inline constexpr UINT kCmdHelpOnHelp = IDM_HELP_ON_HELP;

inline constexpr UINT DriveCommand(int d) {
  return IDM_DRIVE_BASE + IDM_DRIVE_STEP * static_cast<UINT>(d);
}

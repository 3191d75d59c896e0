// The window layer's tests' own resource table: a menu bar of four popups (File, Drives, Options
// and Help at the right end), a dialog with an edit and a scroll bar, and two strings, so these
// tests stand still when a program's menus or texts change.
#pragma once

#include "platform/user/user.h"

namespace user_test {

// The commands of the test menu.
inline constexpr UINT kCmdPrint = 1025;
inline constexpr UINT kCmdExit = 1050;
inline constexpr UINT kCmdDriveStep = 25;
inline constexpr UINT kCmdDriveC = 2075;  // the Drives popup's one item; more follow in steps
inline constexpr UINT kCmdChart = 3050;
inline constexpr UINT kCmdUpdateRate = 3100;
inline constexpr UINT kCmdWarnBell = 3150;
inline constexpr UINT kCmdSaveConfig = 3250;
inline constexpr UINT kCmdHelpContents = 4050;
inline constexpr UINT kCmdHelpSearch = 4100;
inline constexpr UINT kCmdAbout = 4200;
inline constexpr UINT kCmdAlwaysOnTop = 5000;
inline constexpr UINT kCmdHelpOnHelp = 5001;

// The name of the test menu in the table.
inline constexpr char kTestMenu[] = "TESTMENU";

// The dialog: an edit and a horizontal scroll bar under it, with OK and Cancel.
inline constexpr UINT kTestDialog = 100;
inline constexpr int kDialogEdit = 101;
inline constexpr int kDialogScroll = 102;

// The strings of the table: 1 of 30 characters, 2 of 23; no string 3.
inline constexpr UINT kLongString = 1;
inline constexpr UINT kShortString = 2;

// Registers the table (once; the same handle after) and answers its instance handle.
HINSTANCE RegisterTestResources();

}  // namespace user_test

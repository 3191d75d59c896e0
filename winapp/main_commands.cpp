/*
 * Maps a menu command id to the action behind it. RunMainCommand sends the range of drive ids to
 * ToggleDrive and the rest through a switch to dialogs, help, saving or one of the two switches
 * kept here. Those two take the menu's check mark as the present state, turn it over and copy it
 * to WindowState.
 */
#include "winapp/main_commands.h"

#include "dialogs/dialog_commands.h"
#include "platform/user/user.h"
#include "winapp/configuration.h"
#include "winapp/drives_menu.h"
#include "winapp/menu_commands.h"
#include "winstate/window_state.h"

namespace {

bool MenuItemChecked(HWND window, UINT command) {
  return (GetMenuState(GetMenu(window), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void CheckItem(HWND window, UINT command, bool checked) {
  CheckMenuItem(GetMenu(window), command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void SwitchView(HWND window) {
  const bool chart = !MenuItemChecked(window, kCmdChart);
  CheckItem(window, kCmdChart, chart);
  // Set before UpdateWindow, which paints at once and so must find the new mode.
  WindowState.ChartMode = chart ? 1 : 0;
  FitWindowAfterChange();
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

void SwitchAlwaysOnTop(HWND window) {
  const bool onTop = !MenuItemChecked(window, kCmdOnTop);
  CheckItem(window, kCmdOnTop, onTop);
  // The two flags make the call ignore the four zeros, so only the window's place in the stacking
  // order changes.
  SetWindowPos(window, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  WindowState.AlwaysOnTop = onTop ? 1 : 0;
}

}  // namespace

bool RunMainCommand(HWND window, UINT id, LRESULT* result) {
  *result = 0;
  // ToggleDrive gets the drive back from the id by division: 2075 is (2075 - 2000) / 25 = 3.
  if (id >= kCmdFirstDrive && id <= kCmdLastDrive) {
    ToggleDrive(window, id);
    return true;
  }
  switch (id) {
    case kCmdPrint:
      *result = PrintTable(window);
      return true;
    case kCmdExit:
      // The window handle is no longer valid after this, so nothing may use it on the way out.
      DestroyWindow(window);
      return true;
    case kCmdChart:
      SwitchView(window);
      return true;
    case kCmdOnTop:
      SwitchAlwaysOnTop(window);
      return true;
    case kCmdUpdateRate:
      RunUpdateRateDialog(window);
      return true;
    case kCmdWarnBell:
      RunWarningLimitsDialog(window);
      return true;
    case kCmdAbout:
      RunAboutDialog(window);
      return true;
    case kCmdSaveConfig:
      SaveConfiguration();
      return true;
    case kCmdHelpContents:
      WinHelp(window, kHelpFile, HELP_CONTENTS, 0);
      return true;
    case kCmdHelpSearch:
      // A null keyword: the engine opens its search with nothing typed.
      WinHelp(window, kHelpFile, HELP_PARTIALKEY, 0);
      return true;
    case kCmdHelpOnHelp:
      WinHelp(window, kHelpOnHelpFile, HELP_HELPONHELP, 0);
      return true;
    default:
      return false;
  }
}

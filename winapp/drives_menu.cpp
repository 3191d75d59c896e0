#include "winapp/drives_menu.h"

#include <cstring>

#include "platform/user/user.h"
#include "resources/resource_ids.h"
#include "survey/drive_table.h"
#include "survey/scan_drives.h"
#include "winapp/menu_commands.h"
#include "winstate/window_state.h"

namespace {

constexpr int kDrivesPopup = 1;

void InsertColumnBreak(HMENU popup, UINT position) {
  InsertMenu(popup, position, MF_BYPOSITION | MF_MENUBARBREAK, 0, nullptr);
}

}  // namespace

void BuildDrivesMenu(HWND window) {
  HMENU popup = GetSubMenu(GetMenu(window), kDrivesPopup);
  const int items = GetMenuItemCount(popup);
  for (int i = 0; i < items; ++i) DeleteMenu(popup, 0, MF_BYPOSITION);

  int n = 0;
  for (int d = 1; d <= kLastDrive; ++d) {
    if (DriveTable.PresentNow[d] != 1)
      continue;
    char text[] = " & : ";
    text[2] = DriveLetter(d);
    const UINT check = DriveTable.Skipped[d] == 0 ? MF_CHECKED : MF_UNCHECKED;
    AppendMenu(popup, MF_STRING | check, DriveCommand(d), text);
    ++n;
  }
  // Positions count the items already in the popup, the breaks inserted before included.
  if (n > 11)
    InsertColumnBreak(popup, 6);
  if (n > 13)
    InsertColumnBreak(popup, 13);
  if (n > 20)
    InsertColumnBreak(popup, 20);
  DrawMenuBar(window);
}

void ToggleDrive(HWND window, UINT command) {
  const int d = static_cast<int>((command - IDM_DRIVE_BASE) / IDM_DRIVE_STEP);
  DriveTable.Skipped[d] = DriveTable.Skipped[d] == 0 ? 1 : 0;
  HMENU menu = GetMenu(window);
  const bool checked = (GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED) != 0;
  CheckMenuItem(menu, command, MF_BYCOMMAND | (checked ? MF_UNCHECKED : MF_CHECKED));

  // The toggle's scan is no refresh: PresentBefore and PreviousLines stay, so the next refresh
  // compares with the lines this scan wrote and the toggle itself is not marked as a change.
  std::memset(WindowState.RowChange, 0, sizeof WindowState.RowChange);
  ScanDrives();
  if (DriveTable.PresentNow[d] == 1) {
    FitWindowAfterChange();
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  } else {
    BuildDrivesMenu(window);
  }
}

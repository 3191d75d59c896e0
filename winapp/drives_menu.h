// The Drives popup, the second of the menu bar: one item per drive found by the last scan, checked
// while the drive is shown; choosing one hides or shows the drive.
#pragma once

#include "platform/user/user_types.h"

// Rebuilds the popup from PresentNow and Skipped, in letter order, split into columns of six
// when there are more than eleven drives.
void BuildDrivesMenu(HWND window);
// Hides a shown drive or shows a hidden one (`command` 2025 to 2650) and rescans at once.
void ToggleDrive(HWND window, UINT command);

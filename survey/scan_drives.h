// The drive survey: visits C: to Z: once and brings the drive table and the report lines up to
// date, then evaluates the warning limits.
#pragma once

#include "platform/base/windows_types.h"

// Reads which drives are present and measures every shown one. The static information of a
// drive (symbol, label, volume files, CD audio size) is read only in the first scan that
// measures it after it was absent, skipped, or not present before (PresentBefore clear);
// otherwise only its size and free space are asked again.
void ScanDrives();

// The window named as the callback of the CD audio commands: the main window, set when it is
// created. None of the commands asks for a notification.
extern HWND ScanCallbackWindow;

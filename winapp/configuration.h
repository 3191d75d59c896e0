// The settings of the Windows edition in KOVA.INI, section KOVA: read once when the main window
// is created, written only by "&Save Config".
#pragma once

#include "platform/user/user_types.h"

inline constexpr char kConfigurationFile[] = "KOVA.INI";
inline constexpr char kConfigurationSection[] = "KOVA";

// Reads the view, the topmost state (checking their menu items and making `window` topmost), the
// refresh interval, the skipped drives and every drive's two limits.
void LoadConfiguration(HWND window);
// The part of it that needs no window: the skipped drives and every drive's two limits.
void LoadDriveSettings();
// Writes the settings as they stand; the limits only of drives present in the last scan, so those
// stored for absent drives stay as they are. A failing write is not reported; the file keeps what
// it held before that write.
void SaveConfiguration();

// The numbers of the Windows edition's resources: the menu commands of menu KOVA, the dialogs and
// their controls, and the strings. The resources, the program and the tests all name them here.
#pragma once

// Menu KOVA.
inline constexpr unsigned IDM_PRINT = 1025;
inline constexpr unsigned IDM_EXIT = 1050;
// A drive's item in the Drives popup is 2000 + 25 x d, d = 1 for A: to 26 for Z:; the menu
// resource holds the item of C: as a placeholder.
inline constexpr unsigned IDM_DRIVE_BASE = 2000;
inline constexpr unsigned IDM_DRIVE_STEP = 25;
inline constexpr unsigned IDM_DRIVE_A = IDM_DRIVE_BASE + IDM_DRIVE_STEP * 1;   // 2025
inline constexpr unsigned IDM_DRIVE_C = IDM_DRIVE_BASE + IDM_DRIVE_STEP * 3;   // 2075
inline constexpr unsigned IDM_DRIVE_Z = IDM_DRIVE_BASE + IDM_DRIVE_STEP * 26;  // 2650
inline constexpr unsigned IDM_CHART = 3050;
inline constexpr unsigned IDM_UPDATE_RATE = 3100;
inline constexpr unsigned IDM_WARN_BELL = 3150;
inline constexpr unsigned IDM_SAVE_CONFIG = 3250;
inline constexpr unsigned IDM_HELP_CONTENTS = 4050;
inline constexpr unsigned IDM_HELP_SEARCH = 4100;
inline constexpr unsigned IDM_ABOUT = 4200;
inline constexpr unsigned IDM_ALWAYS_ON_TOP = 5000;
inline constexpr unsigned IDM_HELP_ON_HELP = 5001;

// Dialogs.
inline constexpr int IDD_UPDATE_RATE = 100;
inline constexpr int IDD_WARN_BELL = 200;
inline constexpr int IDD_ABOUT = 300;
inline constexpr int IDD_PRINTING = 400;

// Controls of dialog 100, "Update Rate".
inline constexpr int IDC_RATE_EDIT = 101;
inline constexpr int IDC_RATE_SCROLL = 102;
inline constexpr int IDC_RATE_MESSAGE = 103;
inline constexpr int IDC_RATE_UNIT = 104;

// Controls of dialog 200, "Warning Bell Thresholds". Radio button of drive d (d = 3 for C: to 26
// for Z:) is IDC_BELL_DRIVE_BASE + d, so C: is 102 and Z: 125.
inline constexpr int IDC_BELL_DRIVES = 101;
inline constexpr int IDC_BELL_DRIVE_BASE = 99;
inline constexpr int IDC_BELL_DRIVE_C = IDC_BELL_DRIVE_BASE + 3;   // 102
inline constexpr int IDC_BELL_DRIVE_Z = IDC_BELL_DRIVE_BASE + 26;  // 125
inline constexpr int IDC_BELL_FREE_LABEL = 126;
inline constexpr int IDC_BELL_FREE_EDIT = 127;
inline constexpr int IDC_BELL_PERCENT_LABEL = 128;
inline constexpr int IDC_BELL_PERCENT_EDIT = 129;

// Controls nobody addresses (the statics of dialogs 300 and 400).
inline constexpr int IDC_STATIC = -1;

// The string table.
inline constexpr unsigned IDS_REGISTER_CLASS_FAILED = 1;
inline constexpr unsigned IDS_CREATE_WINDOW_FAILED = 2;

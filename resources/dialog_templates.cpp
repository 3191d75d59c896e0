// Dialogs 100 (Update Rate), 200 (Warning Bell Thresholds), 300 (About OVA) and 400 (Printing OVA).
#include "resources/internal/templates.h"
#include "resources/resource_ids.h"

namespace resources {

using platform::user::DialogItemTemplate;
using platform::user::DialogTemplate;

namespace {

// ES_AUTOHSCROLL scrolls the text inside the box, so a number wider than a 14-unit field can still
// be typed.
constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
// An auto radio button clears the others of its group, and a group runs until the next WS_GROUP.
// Adding that bit here would stop the drives from excluding one another.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;

// Rows give class, id, text, x, y, width, height and style. The buttons span 32 to 128 of the
// dialog's 160 units, leaving 32 on both sides.
constexpr DialogItemTemplate kUpdateRateItems[] = {
    {"Edit", IDC_RATE_EDIT, "", 73, 13, 14, 12, kEdit},
    {"ScrollBar", IDC_RATE_SCROLL, "", 56, 40, 48, 11, SBS_HORZ},
    {"Static", IDC_RATE_MESSAGE, "", 28, 55, 103, 8, SS_CENTER | WS_GROUP},
    {"Button", IDCANCEL, "&Cancel", 32, 74, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"Button", IDOK, "&OK", 88, 74, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"Static", IDC_RATE_UNIT, "Seconds", 55, 28, 50, 8, SS_CENTER | WS_GROUP},
};

}  // namespace

// The extern declaration in templates.h gives this const object the external linkage that the
// resource table needs. The item count follows the array when rows are added.
const DialogTemplate kUpdateRateDialog = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
    50,
    30,
    160,
    99,
    "Update Rate",
    8,
    "Helv",
    kUpdateRateItems,
    static_cast<int>(sizeof kUpdateRateItems / sizeof kUpdateRateItems[0]),
};

namespace {

// The radio buttons of C: to Z: in four columns of six, ids 102 (C:) to 125 (Z:).
#define KOVA_RADIO(letter, x, row, width)                                                    \
  {                                                                                          \
    "Button", IDC_BELL_DRIVE_BASE + (#letter[0] - 'A' + 1), #letter ":", x, 45 + 10 * (row), \
        width, 10, kRadio                                                                    \
  }

// Each label stands directly before its edit box, because its mnemonic moves the focus to the next
// control. Radio row 5 starts at 45 + 50 = 95 and ends at 105, inside the group box, which ends at
// 112. The last column is narrower because 183 + 39 = 222 would cross the box's right edge at 220.
constexpr DialogItemTemplate kThresholdItems[] = {
    {"Static", IDC_BELL_FREE_LABEL, "&Free Space:", 20, 17, 53, 8, SS_RIGHT | WS_GROUP},
    {"Edit", IDC_BELL_FREE_EDIT, "", 75, 15, 32, 12, kEdit},
    {"Static", IDC_BELL_PERCENT_LABEL, "&Percentage:", 111, 17, 53, 8, SS_RIGHT | WS_GROUP},
    {"Edit", IDC_BELL_PERCENT_EDIT, "", 164, 15, 32, 12, kEdit},
    {"Button", IDC_BELL_DRIVES, " &Drives: ", 15, 32, 205, 80, BS_GROUPBOX},
    KOVA_RADIO(C, 33, 0, 39),
    KOVA_RADIO(D, 33, 1, 39),
    KOVA_RADIO(E, 33, 2, 39),
    KOVA_RADIO(F, 33, 3, 39),
    KOVA_RADIO(G, 33, 4, 39),
    KOVA_RADIO(H, 33, 5, 39),
    KOVA_RADIO(I, 84, 0, 39),
    KOVA_RADIO(J, 84, 1, 39),
    KOVA_RADIO(K, 84, 2, 39),
    KOVA_RADIO(L, 84, 3, 39),
    KOVA_RADIO(M, 84, 4, 39),
    KOVA_RADIO(N, 84, 5, 39),
    KOVA_RADIO(O, 135, 0, 39),
    KOVA_RADIO(P, 135, 1, 39),
    KOVA_RADIO(Q, 135, 2, 39),
    KOVA_RADIO(R, 135, 3, 39),
    KOVA_RADIO(S, 135, 4, 39),
    KOVA_RADIO(T, 135, 5, 39),
    KOVA_RADIO(U, 183, 0, 28),
    KOVA_RADIO(V, 183, 1, 28),
    KOVA_RADIO(W, 183, 2, 28),
    KOVA_RADIO(X, 183, 3, 28),
    KOVA_RADIO(Y, 183, 4, 28),
    KOVA_RADIO(Z, 183, 5, 28),
    {"Button", IDCANCEL, "&Cancel", 69, 125, 40, 14, BS_PUSHBUTTON},
    {"Button", IDOK, "&OK", 125, 125, 40, 14, BS_PUSHBUTTON},
};

#undef KOVA_RADIO

}  // namespace

// Dialog units derive from the font that DS_SETFONT selects, so another face or size rescales the
// whole layout.
const DialogTemplate kWarnBellDialog = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
    6,
    18,
    236,
    145,
    "Warning Bell Thresholds",
    8,
    "Helv",
    kThresholdItems,
    static_cast<int>(sizeof kThresholdItems / sizeof kThresholdItems[0]),
};

namespace {

// The text of the SS_ICON item names an icon resource and is not shown as a caption, so it must
// match the registered name.
constexpr DialogItemTemplate kAboutItems[] = {
    {"Static", IDC_STATIC, "Ovametric", 20, 10, 105, 8, SS_CENTER | WS_GROUP},
    {"Static", IDC_STATIC, "Drive space at a glance", 20, 23, 105, 8, SS_CENTER | WS_GROUP},
    {"Static", IDC_STATIC, "Version 1.01", 20, 36, 105, 8, SS_CENTER | WS_GROUP},
    {"Button", IDOK, "OK", 56, 55, 32, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {"Static", IDC_STATIC, "KOVA", 11, 10, 18, 20, SS_ICON},
};

}  // namespace

// Unlike the other three templates this one has no WS_VISIBLE, so its style alone does not show
// it.
const DialogTemplate kAboutDialog = {
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    22,
    17,
    144,
    75,
    "About OVA",
    8,
    "System",
    kAboutItems,
    static_cast<int>(sizeof kAboutItems / sizeof kAboutItems[0]),
};

namespace {

// Cancel is the default button, so Enter gives IDCANCEL just as Esc does.
constexpr DialogItemTemplate kPrintingItems[] = {
    {"Static", IDC_STATIC, "Cancel Printing", 4, 9, 112, 8, SS_CENTER | WS_GROUP},
    {"Button", IDCANCEL, "Cancel", 44, 25, 32, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
};

}  // namespace

const DialogTemplate kPrintingDialog = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT,
    40,
    40,
    120,
    50,
    "Printing OVA",
    8,
    "Helv",
    kPrintingItems,
    static_cast<int>(sizeof kPrintingItems / sizeof kPrintingItems[0]),
};

}  // namespace resources

// Dialogs 100 (Update Rate), 200 (Warning Bell Thresholds), 300 (About OVA) and 400 (Printing OVA).
#include "platform/user/dialogs/dialog_templates.h"

namespace platform::user {

namespace {

constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;

constexpr DialogItemTemplate kUpdateRateItems[] = {
    {"Edit", 101, "", 73, 13, 14, 12, kEdit},
    {"ScrollBar", 102, "", 56, 40, 48, 11, SBS_HORZ},
    {"Static", 103, "", 28, 55, 103, 8, SS_CENTER | WS_GROUP},
    {"Button", 2, "&Cancel", 32, 74, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"Button", 1, "&OK", 88, 74, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"Static", 104, "Seconds", 55, 28, 50, 8, SS_CENTER | WS_GROUP},
};

constexpr DialogTemplate kUpdateRate = {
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

// The radio buttons of C: to Z: in four columns of six, ids 102 (C:) to 125 (Z:).
#define KOVA_RADIO(id, text, x, row, width) \
  { "Button", id, text, x, 45 + 10 * (row), width, 10, kRadio }

constexpr DialogItemTemplate kThresholdItems[] = {
    {"Static", 126, "&Free Space:", 20, 17, 53, 8, SS_RIGHT | WS_GROUP},
    {"Edit", 127, "", 75, 15, 32, 12, kEdit},
    {"Static", 128, "&Percentage:", 111, 17, 53, 8, SS_RIGHT | WS_GROUP},
    {"Edit", 129, "", 164, 15, 32, 12, kEdit},
    {"Button", 101, " &Drives: ", 15, 32, 205, 80, BS_GROUPBOX},
    KOVA_RADIO(102, "C:", 33, 0, 39),
    KOVA_RADIO(103, "D:", 33, 1, 39),
    KOVA_RADIO(104, "E:", 33, 2, 39),
    KOVA_RADIO(105, "F:", 33, 3, 39),
    KOVA_RADIO(106, "G:", 33, 4, 39),
    KOVA_RADIO(107, "H:", 33, 5, 39),
    KOVA_RADIO(108, "I:", 84, 0, 39),
    KOVA_RADIO(109, "J:", 84, 1, 39),
    KOVA_RADIO(110, "K:", 84, 2, 39),
    KOVA_RADIO(111, "L:", 84, 3, 39),
    KOVA_RADIO(112, "M:", 84, 4, 39),
    KOVA_RADIO(113, "N:", 84, 5, 39),
    KOVA_RADIO(114, "O:", 135, 0, 39),
    KOVA_RADIO(115, "P:", 135, 1, 39),
    KOVA_RADIO(116, "Q:", 135, 2, 39),
    KOVA_RADIO(117, "R:", 135, 3, 39),
    KOVA_RADIO(118, "S:", 135, 4, 39),
    KOVA_RADIO(119, "T:", 135, 5, 39),
    KOVA_RADIO(120, "U:", 183, 0, 28),
    KOVA_RADIO(121, "V:", 183, 1, 28),
    KOVA_RADIO(122, "W:", 183, 2, 28),
    KOVA_RADIO(123, "X:", 183, 3, 28),
    KOVA_RADIO(124, "Y:", 183, 4, 28),
    KOVA_RADIO(125, "Z:", 183, 5, 28),
    {"Button", 2, "&Cancel", 69, 125, 40, 14, BS_PUSHBUTTON},
    {"Button", 1, "&OK", 125, 125, 40, 14, BS_PUSHBUTTON},
};

#undef KOVA_RADIO

constexpr DialogTemplate kThresholds = {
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

constexpr DialogItemTemplate kAboutItems[] = {
    {"Static", -1, "Ovametric", 20, 10, 105, 8, SS_CENTER | WS_GROUP},
    {"Static", -1, "Drive space at a glance", 20, 23, 105, 8, SS_CENTER | WS_GROUP},
    {"Static", -1, "Version 1.01", 20, 36, 105, 8, SS_CENTER | WS_GROUP},
    {"Button", 1, "OK", 56, 55, 32, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {"Static", -1, "KOVA", 11, 10, 18, 20, SS_ICON},
};

constexpr DialogTemplate kAbout = {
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

constexpr DialogItemTemplate kPrintingItems[] = {
    {"Static", -1, "Cancel Printing", 4, 9, 112, 8, SS_CENTER | WS_GROUP},
    {"Button", 2, "Cancel", 44, 25, 32, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
};

constexpr DialogTemplate kPrinting = {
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

}  // namespace

const DialogResource kDialogResources[] = {
    {100, nullptr, &kUpdateRate},
    {200, nullptr, &kThresholds},
    {300, nullptr, &kAbout},
    {400, nullptr, &kPrinting},
};
const int kDialogResourceCount =
    static_cast<int>(sizeof kDialogResources / sizeof kDialogResources[0]);

}  // namespace platform::user

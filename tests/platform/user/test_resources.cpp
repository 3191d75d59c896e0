/*
 * Supplies the menu, dialog and strings that the tests load in place of a program's own resources.
 * Constant templates are gathered into one table, and registering that table gives the instance
 * handle used for window classes, windows, dialogs and strings.
 */
#include "tests/platform/user/test_resources.h"

#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialog_templates.h"
#include "platform/user/resources.h"

namespace user_test {

namespace {

using platform::user::MenuTemplateItem;

// The tree is written flat: a popup's items follow it directly, up to the one marked MF_END. Help
// carries MF_END itself because it is the last popup of the bar. The popups hold 3, 1, 7 and 5
// items, which the menu tests check by position, so a change here must be matched there.
constexpr MenuTemplateItem kMenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, kCmdPrint, "&Print..."},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MF_END, kCmdExit, "E&xit"},
    {MF_POPUP, 0, "&Drives"},
    {MF_STRING | MF_CHECKED | MF_END, kCmdDriveC, " &C: "},
    {MF_POPUP, 0, "&Options"},
    {MF_STRING, kCmdChart, "&Chart"},
    {MF_STRING, kCmdAlwaysOnTop, "&Always On Top"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, kCmdUpdateRate, "&Update Rate..."},
    {MF_STRING, kCmdWarnBell, "&Warn Bell..."},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MF_END, kCmdSaveConfig, "&Save Config"},
    {MF_POPUP | MF_END, 0, "\b&Help   "},  // the backspace puts it at the right end
    {MF_STRING, kCmdHelpContents, "&Contents"},
    {MF_STRING, kCmdHelpSearch, "&Search"},
    {MF_STRING, kCmdHelpOnHelp, "&Help On Help"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MF_END, kCmdAbout, "&About..."},
};

const platform::user::MenuTemplate kMenu = {
    kMenuItems, static_cast<int>(sizeof kMenuItems / sizeof kMenuItems[0])};

using platform::user::DialogItemTemplate;

constexpr DialogItemTemplate kDialogItems[] = {
    {"Edit", kDialogEdit, "", 73, 13, 14, 12, WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL},
    {"ScrollBar", kDialogScroll, "", 56, 40, 48, 11, SBS_HORZ},
    {"Button", IDCANCEL, "&Cancel", 32, 74, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"Button", IDOK, "&OK", 88, 74, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

const platform::user::DialogTemplate kDialog = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
    50,
    30,
    160,
    99,
    "Test Dialog",
    8,
    "Helv",
    kDialogItems,
    static_cast<int>(sizeof kDialogItems / sizeof kDialogItems[0]),
};

// The menu is found by name and the other entries by number. Menu and dialog entries point to
// templates, string entries to the text itself.
const platform::ResourceEntry kTable[] = {
    {RT_MENU, kTestMenu, &kMenu},
    {RT_DIALOG, MAKEINTRESOURCE(kTestDialog), &kDialog},
    {RT_STRING, MAKEINTRESOURCE(kLongString), "Error registering window class"},
    {RT_STRING, MAKEINTRESOURCE(kShortString), "Window creation failed!"},
};

}  // namespace

// Called again for each class, window and string load, each time with the same static table.
HINSTANCE RegisterTestResources() {
  return platform::RegisterInstance(kTable, static_cast<int>(sizeof kTable / sizeof kTable[0]));
}

}  // namespace user_test

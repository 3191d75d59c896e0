// The menu KOVA of the main window. The Help popup's title starts with a backspace, which puts it
// at the right end of the menu bar.
#include "resources/internal/templates.h"
#include "resources/resource_ids.h"

namespace resources {

using platform::user::MenuTemplateItem;

namespace {

constexpr MenuTemplateItem kKovaMenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, IDM_PRINT, "&Print..."},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MF_END, IDM_EXIT, "E&xit"},
    {MF_POPUP, 0, "&Drives"},
    {MF_STRING | MF_CHECKED | MF_END, IDM_DRIVE_C, " &C: "},
    {MF_POPUP, 0, "&Options"},
    {MF_STRING, IDM_CHART, "&Chart"},
    {MF_STRING, IDM_ALWAYS_ON_TOP, "&Always On Top"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, IDM_UPDATE_RATE, "&Update Rate..."},
    {MF_STRING, IDM_WARN_BELL, "&Warn Bell..."},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MF_END, IDM_SAVE_CONFIG, "&Save Config"},
    {MF_POPUP | MF_END, 0, "\b&Help   "},
    {MF_STRING, IDM_HELP_CONTENTS, "&Contents"},
    {MF_STRING, IDM_HELP_SEARCH, "&Search"},
    {MF_STRING, IDM_HELP_ON_HELP, "&Help On Help"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MF_END, IDM_ABOUT, "&About..."},
};

}  // namespace

const platform::user::MenuTemplate kKovaMenu = {
    kKovaMenuItems, static_cast<int>(sizeof kKovaMenuItems / sizeof kKovaMenuItems[0])};

}  // namespace resources

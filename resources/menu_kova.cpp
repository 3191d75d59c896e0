// The menu KOVA of the main window. The Help popup's title starts with a backspace, which puts it
// at the right end of the menu bar.
#include "platform/user/resources.h"

namespace platform::user {

namespace {

constexpr MenuTemplateItem kKovaMenu[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, 1025, "&Print..."},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MF_END, 1050, "E&xit"},
    {MF_POPUP, 0, "&Drives"},
    {MF_STRING | MF_CHECKED | MF_END, 2075, " &C: "},
    {MF_POPUP, 0, "&Options"},
    {MF_STRING, 3050, "&Chart"},
    {MF_STRING, 5000, "&Always On Top"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, 3100, "&Update Rate..."},
    {MF_STRING, 3150, "&Warn Bell..."},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MF_END, 3250, "&Save Config"},
    {MF_POPUP | MF_END, 0, "\b&Help   "},
    {MF_STRING, 4050, "&Contents"},
    {MF_STRING, 4100, "&Search"},
    {MF_STRING, 5001, "&Help On Help"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MF_END, 4200, "&About..."},
};

}  // namespace

const MenuResource kMenuResources[] = {
    {"KOVA", kKovaMenu, static_cast<int>(sizeof kKovaMenu / sizeof kKovaMenu[0])},
};
const int kMenuResourceCount = 1;

}  // namespace platform::user

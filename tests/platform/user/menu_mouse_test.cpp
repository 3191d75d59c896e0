// Menus followed by a held mouse button: the item under the pointer is highlighted while the
// button is held, another title of the bar opens its popup, the release chooses the item under
// it or, outside the menu, closes it. The script's mouse-down / mouse-move / mouse-up lines drive
// it as a hand on the mouse would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/user/message_recorder.h"
#include "tests/platform/user/test_resources.h"

using namespace user_test;

namespace {

struct Point {
  int x;
  int y;
};

std::string Line(const char* verb, Point p) {
  return std::string(verb) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

class MenuMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::user::ResetForTest();
    RegisterRecorder();
    hwnd = MakeRecorderWindow();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    PumpWaiting();
    menu = GetMenu(hwnd);
    ClearRecord();
    RecordOnly({WM_MENUSELECT, WM_COMMAND, WM_LBUTTONUP, WM_LBUTTONDOWN});
  }

  Point Title(int position) const {
    RECT r = {};
    EXPECT_TRUE(GetMenuItemRect(hwnd, menu, static_cast<UINT>(position), &r));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  Point Item(int title, int position) const {
    RECT r = {};
    EXPECT_TRUE(GetMenuItemRect(hwnd, GetSubMenu(menu, title), static_cast<UINT>(position), &r));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  // The menu as the window heard of it: "title N" when a title of the bar was selected (also when
  // its popup is open with no item selected), "item ID" for an item of a popup, "closed",
  // "command ID", and the client area's button messages.
  std::vector<std::string> Heard() const {
    std::vector<std::string> heard;
    for (const Recorded& r : Record()) {
      std::string what;
      if (r.message == WM_COMMAND) {
        what = "command " + std::to_string(LOWORD_P(r.wParam));
      } else if (r.message == WM_MENUSELECT) {
        const WORD item = LOWORD_P(r.wParam), flags = HIWORD_P(r.wParam);
        if (flags == 0xFFFF && r.lParam == 0)
          what = "closed";
        else if (reinterpret_cast<HMENU>(r.lParam) == menu)
          what = "title " + std::to_string(item);
        else
          what = "item " + std::to_string(item);
      } else if (r.message == WM_LBUTTONDOWN || r.message == WM_LBUTTONUP) {
        what = r.message == WM_LBUTTONDOWN ? "client down" : "client up";
      }
      if (!what.empty() && (heard.empty() || heard.back() != what))
        heard.push_back(what);
    }
    return heard;
  }

  HWND hwnd = nullptr;
  HMENU menu = nullptr;
};

std::string Id(unsigned id) {
  return std::to_string(id);
}

TEST_F(MenuMouse, AHeldButtonTracksTheMenu) {
  // Positions on the bar: 0 File, 1 Drives, 2 Options; File's items: 0 Print, 1 the divider,
  // 2 Exit; Options' items: 0 Chart, 1 Always On Top.
  const Point file = Title(0), drives = Title(1), options = Title(2);
  const Point print = Item(0, 0), divider = Item(0, 1), exit = Item(0, 2);
  const Point chart = Item(2, 0), onTop = Item(2, 1);
  const Point outside = {600, 450};
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Point>> steps;
    std::vector<std::string> heard;
  } cases[] = {
      {"down on Options, across Chart to Always On Top, up there",
       {{"mouse-down", options}, {"mouse-move", chart}, {"mouse-move", onTop}, {"mouse-up", onTop}},
       {"title 2", "item " + Id(kCmdChart), "item " + Id(kCmdAlwaysOnTop), "closed",
        "command " + Id(kCmdAlwaysOnTop)}},
      {"down on File, along the bar to Options: its popup opens; up on Chart",
       {{"mouse-down", file}, {"mouse-move", drives}, {"mouse-move", options}, {"mouse-up", chart}},
       {"title 0", "title 1", "title 2", "item " + Id(kCmdChart), "closed",
        "command " + Id(kCmdChart)}},
      {"down on File, onto Print, off the menu: no item stays selected; up outside closes it",
       {{"mouse-down", file},
        {"mouse-move", print},
        {"mouse-move", outside},
        {"mouse-up", outside},
        {"mouse-down", {300, 200}},
        {"mouse-up", {300, 200}}},
       {"title 0", "item " + Id(kCmdPrint), "title 0", "closed", "client down", "client up"}},
      {"down on File, onto the divider: nothing is selected; up on Exit",
       {{"mouse-down", file}, {"mouse-move", print}, {"mouse-move", divider}, {"mouse-up", exit}},
       {"title 0", "item " + Id(kCmdPrint), "title 0", "item " + Id(kCmdExit), "closed",
        "command " + Id(kCmdExit)}},
      {"a click on Options leaves it open; moves with no button held change nothing",
       {{"mouse-down", options},
        {"mouse-up", options},
        {"mouse-move", onTop},
        {"mouse-move", file},
        {"mouse-down", chart},
        {"mouse-up", chart}},
       {"title 2", "item " + Id(kCmdChart), "closed", "command " + Id(kCmdChart)}},
  };
  for (const Case& c : cases) {
    SetUp();
    std::string script;
    for (const auto& [verb, at] : c.steps) script += Line(verb, at);
    RunScript(script);
    EXPECT_EQ(Heard(), c.heard) << c.what;
    EXPECT_EQ(platform::user::ScriptErrors(), "") << c.what;
  }
}

}  // namespace

// Menus that fit: a narrow window's menu bar wraps into more lines (the client area starts below
// the last), and a popup with no room below its title opens above it or is moved onto the
// screen, where the menu loop opens it and where GetMenuItemRect says.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/user/internal/user_state.h"
#include "tests/platform/user/message_recorder.h"
#include "tests/platform/user/test_resources.h"

using namespace user_test;

namespace {

// Where the menu loop opened its popup, noted by the script's "note-menu".
RECT opened = {};
bool NoteMenu(const std::string&, std::string*) {
  const UserState& u = User();
  opened = u.menuOverlayShown
               ? RECT{u.menuOverlayAt.x, u.menuOverlayAt.y, u.menuOverlayAt.x + u.menuOverlay.width,
                      u.menuOverlayAt.y + u.menuOverlay.height}
               : RECT{};
  return true;
}

TEST(MenuFit, ANarrowWindowsBarWrapsIntoMoreLines) {
  int previousLines = 0;
  for (int width : {456, 260, 200, 150, 110}) {
    SCOPED_TRACE("width " + std::to_string(width));
    platform::user::ResetForTest();
    RegisterRecorder();
    HWND hwnd = MakeRecorderWindow(92, 90, width, 240);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    PumpWaiting();
    HMENU menu = GetMenu(hwnd);
    RECT window, help;
    GetWindowRect(hwnd, &window);
    const LONG barLeft = window.left + 5, barRight = window.right - 5, barTop = window.top + 24;
    std::set<LONG> tops;
    std::vector<RECT> titles;
    for (UINT i = 0; i < 4; ++i) {
      RECT r;
      ASSERT_TRUE(GetMenuItemRect(hwnd, menu, i, &r));
      EXPECT_GE(r.left, barLeft) << i;
      EXPECT_LE(r.right, barRight) << "title " << i << " is cut off";
      EXPECT_EQ((r.top - barTop) % 18, 0) << "on a line of the bar";
      for (const RECT& o : titles)
        EXPECT_TRUE(r.left >= o.right || r.right <= o.left || r.top != o.top) << "overlap " << i;
      titles.push_back(r);
      tops.insert(r.top);
    }
    help = titles[3];
    EXPECT_EQ(help.right, barRight) << "Help keeps to the right end";
    const int lines = static_cast<int>(tops.size());
    EXPECT_GE(lines, previousLines);
    previousLines = lines;
    POINT client = {0, 0};
    ClientToScreen(hwnd, &client);
    EXPECT_EQ(client.y, barTop + lines * 18 + 1) << "the client area starts below the last line";
    // The bar answers hit tests on every line, and a click on Help opens it wherever it went.
    EXPECT_EQ(
        SendMessage(hwnd, WM_NCHITTEST, 0,
                    MAKELPARAM(static_cast<WORD>(help.left + 2), static_cast<WORD>(help.top + 2))),
        HTMENU);
    const auto helpPopup = reinterpret_cast<WPARAM>(GetSubMenu(menu, 3));
    ClearRecord();
    RecordOnly({WM_INITMENUPOPUP});
    RunScript("click " + std::to_string(help.left + 5) + " " + std::to_string(help.top + 5) +
              "\nkey Escape\nkey Escape\n");
    ExpectSequence({{WM_INITMENUPOPUP, kWParam, helpPopup}}, hwnd, "Help opened by a click");
  }
  EXPECT_GT(previousLines, 2) << "110 pixels hold no two titles on a line";
}

TEST(MenuFit, APopupWithNoRoomBelowOpensAboveOrOnTheScreen) {
  platform::user::RegisterScriptCommand("note-menu", NoteMenu);
  struct Case {
    const char* what;
    int screenHeight;
    int x, y;  // the window's place
    int title;
    const char* where;  // "below", "above" or "on the screen"
  } cases[] = {
      {"room below", 480, 92, 90, 2, "below"},
      {"near the bottom of the screen", 480, 92, 380, 2, "above"},
      {"near the right edge", 480, 560, 90, 2, "below"},
      {"no room below or above", 150, 92, 30, 2, "on the screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::user::ResetForTest(640, c.screenHeight);
    RegisterRecorder();
    HWND hwnd = MakeRecorderWindow(c.x, c.y, 456, 90);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    PumpWaiting();
    HMENU menu = GetMenu(hwnd);
    HMENU popup = GetSubMenu(menu, c.title);
    RECT title, first, last;
    ASSERT_TRUE(GetMenuItemRect(hwnd, menu, static_cast<UINT>(c.title), &title));
    ASSERT_TRUE(GetMenuItemRect(hwnd, popup, 0, &first));
    ASSERT_TRUE(GetMenuItemRect(hwnd, popup, GetMenuItemCount(popup) - 1, &last));
    opened = {};
    RunScript("key Alt+O\nnote-menu\nkey Escape\nkey Escape\n");
    EXPECT_GE(opened.left, 0);
    EXPECT_GE(opened.top, 0);
    EXPECT_LE(opened.right, 640);
    EXPECT_LE(opened.bottom, c.screenHeight);
    EXPECT_EQ(first.top, opened.top + 1) << "GetMenuItemRect agrees with the menu loop";
    EXPECT_EQ(first.left, opened.left + 1);
    const std::string where = c.where;
    if (where == "below")
      EXPECT_EQ(opened.top, title.bottom + 1);
    else if (where == "above")
      EXPECT_EQ(opened.bottom, title.top);
    else
      EXPECT_EQ(opened.bottom, c.screenHeight);
    EXPECT_LE(last.bottom, c.screenHeight);
  }
  platform::user::ResetForTest();
}

}  // namespace

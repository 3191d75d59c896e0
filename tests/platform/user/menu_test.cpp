// Menus: the KOVA resource, items by position and command, column breaks, check marks, greyed
// items, and commands chosen with the keyboard and the mouse.
#include <gtest/gtest.h>

#include <set>

#include "tests/platform/user/message_recorder.h"
#include "tests/platform/user/test_resources.h"
#include "tests/support/script_lines.h"

using namespace user_test;
using test_support::MenuItem;

namespace {

// A command that no item of the menu carries.
constexpr unsigned kNoSuchCommand = 7777;

class Menus : public ::testing::Test {
 protected:
  // The order matters: the reset comes before the class is registered, and the pump runs before
  // ClearRecord, so the messages of creating and showing the window are gone and each test starts
  // with an empty record.
  void SetUp() override {
    platform::user::ResetForTest();
    RegisterRecorder();
    hwnd = MakeRecorderWindow();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    PumpWaiting();
    // The handle comes from the class: RegisterRecorder is called with its default, which names
    // the test menu in the window class.
    menu = GetMenu(hwnd);
    ClearRecord();
  }
  HWND hwnd = nullptr;
  HMENU menu = nullptr;
};

TEST_F(Menus, TheKovaResourceHasItsPopupsAndItems) {
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  char text[64];
  GetMenuString(menu, 3, text, sizeof text, MF_BYPOSITION);
  // The backspace and the three trailing spaces belong to the stored text, so GetMenuString must
  // hand them back unchanged.
  EXPECT_STREQ(text, "\b&Help   ");
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), kCmdPrint);
  EXPECT_NE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_EQ(GetMenuItemID(file, 2), kCmdExit);
  HMENU drives = GetSubMenu(menu, 1);
  ASSERT_EQ(GetMenuItemCount(drives), 1);
  EXPECT_EQ(GetMenuItemID(drives, 0), kCmdDriveC);
  // A lookup by command starts at the bar and has to go down into the popups, since the bar itself
  // holds nothing but popups.
  EXPECT_EQ(GetMenuState(menu, kCmdDriveC, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 2)), 7);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 3)), 5);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 3), 4), kCmdAbout);
  EXPECT_EQ(GetMenuState(menu, 9999, MF_BYCOMMAND), 0xFFFFFFFFu);
  // The Help popup sits at the right end of the bar.
  RECT help, options;
  ASSERT_TRUE(GetMenuItemRect(hwnd, menu, 3, &help));
  ASSERT_TRUE(GetMenuItemRect(hwnd, menu, 2, &options));
  RECT window;
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(help.right, window.right - 5);
  // A gap of more than 100 pixels after Options shows that Help was pushed to the right and not
  // simply placed next in line.
  EXPECT_GT(help.left, options.right + 100);
}

TEST_F(Menus, CheckMarksAndGreyedItems) {
  // CheckMenuItem and EnableMenuItem return the state before the call, so each expected value here
  // is what the previous step left behind. An unknown command gives 0xFFFFFFFF.
  EXPECT_EQ(CheckMenuItem(menu, kCmdChart, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(menu, kCmdChart, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(menu, kCmdChart, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(GetMenuState(menu, kCmdChart, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(CheckMenuItem(menu, 12345, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
  EXPECT_EQ(EnableMenuItem(menu, kCmdPrint, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(menu, kCmdPrint, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, kCmdPrint, MF_BYCOMMAND | MF_ENABLED),
            static_cast<BOOL>(MF_GRAYED));
  HMENU system = GetSystemMenu(hwnd, FALSE);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
}

// The Drives popup as the Windows edition builds it: n drive items, a break item at positions 6,
// 13 and 20 when n passes 11, 13 and 20.
int BuildDrives(HMENU popup, int n) {
  while (GetMenuItemCount(popup) > 0) DeleteMenu(popup, 0, MF_BYPOSITION);
  // Item i gets the letter 'C' + i and the command kCmdDriveC + kCmdDriveStep * i. With n = 24 the
  // last letter is 'C' + 23 = 'Z', so a larger n would run past the alphabet.
  for (int i = 0; i < n; ++i) {
    // Index 2 is the blank after the ampersand, so the first item reads " &C: ", the same text as
    // in the resource, with the letter as its mnemonic.
    char text[] = " & : ";
    text[2] = static_cast<char>('C' + i);
    AppendMenu(popup, MF_STRING | MF_CHECKED, kCmdDriveC + kCmdDriveStep * i, text);
  }
  // The breaks go in from the lowest position up, because each later position counts the breaks
  // already inserted. For n = 24, drives fill 0 to 5, 7 to 12, 14 to 19 and 21 to 26, with breaks
  // at 6, 13 and 20.
  if (n > 11)
    InsertMenu(popup, 6, MF_BYPOSITION | MF_MENUBARBREAK, 0, nullptr);
  if (n > 13)
    InsertMenu(popup, 13, MF_BYPOSITION | MF_MENUBARBREAK, 0, nullptr);
  if (n > 20)
    InsertMenu(popup, 20, MF_BYPOSITION | MF_MENUBARBREAK, 0, nullptr);
  return GetMenuItemCount(popup);
}

TEST_F(Menus, MenuBarBreaksMakeColumns) {
  struct Case {
    int drives;
    std::vector<int> perColumn;  // drive items in each column
  } cases[] = {
      {11, {11}}, {12, {6, 6}}, {13, {6, 7}}, {20, {6, 6, 8}}, {24, {6, 6, 6, 6}},
  };
  HMENU popup = GetSubMenu(menu, 1);
  for (const Case& c : cases) {
    const int items = BuildDrives(popup, c.drives);
    // Each column after the first costs one break item: 20 drives in three columns make 22 items.
    EXPECT_EQ(items, c.drives + static_cast<int>(c.perColumn.size()) - 1) << c.drives;
    std::vector<int> lefts;
    std::vector<int> counts;
    int previousBottom = -1;
    for (int i = 0; i < items; ++i) {
      RECT r;
      ASSERT_TRUE(GetMenuItemRect(hwnd, popup, static_cast<UINT>(i), &r));
      const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
      // A break item opens a column with a count of zero and is not counted itself, so counts
      // holds drives alone and can be compared with perColumn.
      if ((state & MF_MENUBARBREAK) != 0) {
        EXPECT_EQ(GetMenuItemID(popup, i), 0u);
        // Within one column an item starts at or below the bottom of the one before it; a top
        // above that bottom means the layout went back up.
        EXPECT_LT(r.top, previousBottom) << "a break item heads a new column";
        lefts.push_back(r.left);
        counts.push_back(0);
      } else {
        // A drive opens a column when it is the first item or when its left edge moves. A wrap
        // without a break item would therefore add an extra count and fail the comparison below.
        if (lefts.empty() || r.left != lefts.back()) {
          lefts.push_back(r.left);
          counts.push_back(0);
        }
        ++counts.back();
      }
      previousBottom = r.bottom;
    }
    EXPECT_EQ(counts, c.perColumn) << c.drives << " drives";
    EXPECT_TRUE(std::is_sorted(lefts.begin(), lefts.end())) << c.drives;
  }
}

TEST_F(Menus, KeyboardChoosesACommand) {
  RecordOnly({WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSCOMMAND, WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND});
  // WM_INITMENUPOPUP carries the popup's handle in wParam, so the table can check which popup was
  // opened.
  const auto options = reinterpret_cast<WPARAM>(GetSubMenu(menu, 2));
  RunScript("key Alt+O\nkey C");
  // The key messages and the final WM_COMMAND come through the queue, while the menu messages
  // between them are sent directly. The key code is the capital 'O', but the character is a small
  // 'o' because Shift is not down.
  ExpectSequence({{WM_SYSKEYDOWN, kPosted | kWParam, VK_MENU},
                  {WM_SYSKEYDOWN, kPosted | kWParam, 'O'},
                  {WM_SYSCHAR, kPosted | kWParam, 'o'},
                  {WM_SYSCOMMAND, kWParam, SC_KEYMENU},
                  {WM_INITMENU},
                  {WM_INITMENUPOPUP, kWParam, options},
                  {WM_COMMAND, kPosted | kWParam, kCmdChart}},
                 hwnd, "Alt+O, C");
}

TEST_F(Menus, AltArrowsAndEnter) {
  RecordOnly({WM_INITMENUPOPUP, WM_COMMAND});
  const auto drives = reinterpret_cast<WPARAM>(GetSubMenu(menu, 1));
  // Alt selects File; Right goes to Drives; Enter opens it with its first item selected; Enter
  // chooses that item.
  RunScript("key Alt\nkey Right\nkey Enter\nkey Enter");
  // File must not appear here: Alt and Right move the selection along the bar without opening a
  // popup.
  ExpectSequence({{WM_INITMENUPOPUP, kWParam, drives}, {WM_COMMAND, kPosted | kWParam, kCmdDriveC}},
                 hwnd, "Alt, Right, Enter, Enter");
}

TEST_F(Menus, EscapeAndGreyedItemsSendNoCommand) {
  EnableMenuItem(menu, kCmdPrint, MF_BYCOMMAND | MF_GRAYED);
  RecordOnly({WM_COMMAND, WM_MENUSELECT});
  // The first Alt+F is undone by two Escapes, one for the popup and one for the bar. The second
  // Alt+F opens File again so that P meets the greyed Print item.
  RunScript("key Alt+F\nkey Escape\nkey Escape\nkey Alt+F\nkey P");
  for (const Recorded& r : Record())
    EXPECT_NE(r.message, WM_COMMAND) << "no command for Escape or a greyed item";
  // Stops the test before back() is called on an empty record.
  ASSERT_FALSE(Record().empty());
  EXPECT_EQ(Record().back().message, WM_MENUSELECT);
  EXPECT_EQ(HIWORD_P(Record().back().wParam), 0xFFFF) << "the menu closed";
}

TEST_F(Menus, ScriptMenuCommandRefusesGreyedItems) {
  EnableMenuItem(menu, kCmdPrint, MF_BYCOMMAND | MF_GRAYED);
  RecordOnly({WM_COMMAND});
  RunScript(MenuItem(kCmdPrint) + MenuItem(kCmdChart) + MenuItem(kNoSuchCommand));
  ExpectSequence({{WM_COMMAND, kPosted | kWParam, kCmdChart}}, hwnd,
                 "menu commands from the script");
  EXPECT_NE(platform::user::ScriptErrors().find("1: menu item " + std::to_string(kCmdPrint) +
                                                " is greyed"),
            std::string::npos);
  EXPECT_NE(
      platform::user::ScriptErrors().find("3: no menu item " + std::to_string(kNoSuchCommand)),
      std::string::npos);
}

TEST_F(Menus, MouseOpensAPopupAndChoosesAnItem) {
  RECT options, alwaysOnTop;
  ASSERT_TRUE(GetMenuItemRect(hwnd, menu, 2, &options));
  // The item is measured while its popup is still closed, so the click below relies on the popup
  // opening in that same place.
  ASSERT_TRUE(GetMenuItemRect(hwnd, GetSubMenu(menu, 2), 1, &alwaysOnTop));
  RecordOnly({WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_INITMENUPOPUP, WM_COMMAND});
  char script[128];
  std::snprintf(script, sizeof script, "click %d %d\nclick %d %d", options.left + 5,
                options.top + 5, alwaysOnTop.left + 20, alwaysOnTop.top + 5);
  RunScript(script);
  ExpectSequence({{WM_NCLBUTTONDOWN, kPosted | kWParam, static_cast<WPARAM>(HTMENU)},
                  {WM_SYSCOMMAND, kWParam, SC_MOUSEMENU},
                  {WM_INITMENUPOPUP},
                  {WM_COMMAND, kPosted | kWParam, kCmdAlwaysOnTop}},
                 hwnd, "click Options, click Always On Top");
}

TEST_F(Menus, ClickingOutsideClosesTheMenu) {
  RECT file;
  ASSERT_TRUE(GetMenuItemRect(hwnd, menu, 0, &file));
  // WM_COMMAND is in the filter although none is expected, so a command sent by the outside click
  // would fail the comparison.
  RecordOnly({WM_COMMAND, WM_LBUTTONDOWN});
  char script[128];
  // The default window ends at 92 + 456 = 548 across and 90 + 240 = 330 down, so 600, 400 lies
  // outside it.
  std::snprintf(script, sizeof script, "click %d %d\nclick 600 400\nclick-client 200 150",
                file.left + 5, file.top + 5);
  RunScript(script);
  ExpectSequence({{WM_LBUTTONDOWN, kPosted}}, hwnd,
                 "the outside click closes the menu; the next one reaches the client area");
}

TEST_F(Menus, SystemMenuMinimizesFromTheKeyboard) {
  RecordOnly({WM_SYSCOMMAND, WM_SIZE});
  RunScript("key Alt+Space\nkey N");
  // The menu's own WM_SYSCOMMAND is sent, but the chosen SC_MINIMIZE is posted. One further
  // WM_SIZE may follow with any wParam; a second one would fail.
  ExpectSequence({{WM_SYSCOMMAND, kWParam, SC_KEYMENU},
                  {WM_SYSCOMMAND, kPosted | kWParam, SC_MINIMIZE},
                  {WM_SIZE, kWParam, SIZE_MINIMIZED},
                  {WM_SIZE, kOptional}},
                 hwnd, "Alt+Space, N");
}

}  // namespace

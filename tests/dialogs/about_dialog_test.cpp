// The About box from its menu command, and where every dialog of the program opens: centred on
// the main window's client area, wherever that is.
#include <string>
#include <vector>

#include "dialogs/dialog_commands.h"
#include "resources/resource_ids.h"
#include "tests/dialogs/program_dialogs.h"
#include "tests/support/script_lines.h"

namespace dialog_test {
namespace {

using AboutBox = ProgramDialogs;
using test_support::ClickItem;

// The texts of every control of the open dialog, in creation order (its statics share id -1).
std::vector<std::string> shownTexts;
// Walks the open dialog's direct children from the first through each next sibling. The list is
// emptied first because it outlives one run of the script, and a text longer than 63 characters
// arrives cut.
bool TextsCommand(const std::string&, std::string*) {
  shownTexts.clear();
  for (HWND child = GetWindow(platform::user::ScriptDialog(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char text[64] = {};
    GetWindowText(child, text, sizeof text);
    shownTexts.push_back(text);
  }
  return true;
}

TEST_F(AboutBox, ShowsNameCreditVersionAndIconAndEndsOnOkEnterEscapeOrClose) {
  // Alt+Space opens the system menu, where C picks Close; the other entries each need a single
  // step.
  const std::string closes[] = {ClickItem(IDOK), "key Enter\n", "key Escape\n", "key Alt+F4\n",
                                "key Alt+Space\nkey C\n"};
  for (const std::string& close : closes) {
    SCOPED_TRACE(close);
    // Run again for each way of closing, so that no pass builds on the window or notes of the one
    // before.
    SetUp();
    platform::user::RegisterScriptCommand("texts", TextsCommand);
    // The texts are collected before the closing step, while the controls still exist.
    RunCommand(RunAboutDialog, std::string("check open\nnote caption\ntexts\n") + close);
    EXPECT_EQ(Noted("caption"), "About OVA");
    // An assertion, not an expectation: the indexes below would run past the end of a shorter
    // list.
    ASSERT_EQ(shownTexts.size(), 5u);
    EXPECT_EQ(shownTexts[0], "Ovametric");
    EXPECT_FALSE(shownTexts[1].empty());  // the credit line
    EXPECT_EQ(shownTexts[2], "Version 1.01");
    EXPECT_EQ(shownTexts[4], "KOVA");  // the icon static names its icon
    EXPECT_EQ(At("open").focusId, IDOK);
    // A modal dialog disables its owner while open, so both its removal and the owner's release
    // are checked.
    EXPECT_EQ(platform::user::LiveDialogs(), 0);
    EXPECT_TRUE(IsWindowEnabled(TheProbe().owner));
  }
}

RECT openedAt;
bool WhereCommand(const std::string&, std::string*) {
  GetWindowRect(platform::user::ScriptDialog(), &openedAt);
  return true;
}

TEST_F(AboutBox, EveryDialogOpensCentredOnTheMainWindowsClientAreaEvenOffTheScreen) {
  struct Case {
    const char* what;
    int x, y, width, height;
  };
  const Case cases[] = {
      {"in the middle", 40, 30, 560, 420},
      {"near the bottom right corner", 520, 400, 300, 200},
      {"near the top left corner", -150, -120, 300, 200},
      {"smaller than the dialog", 200, 200, 120, 90},
  };
  void (*commands[])(HWND) = {RunUpdateRateDialog, RunWarningLimitsDialog, RunAboutDialog};
  for (const Case& c : cases)
    for (auto command : commands) {
      SCOPED_TRACE(c.what);
      SetUp();
      platform::user::RegisterScriptCommand("where", WhereCommand);
      HWND main = TheProbe().owner;
      MoveWindow(main, c.x, c.y, c.width, c.height, TRUE);
      // The position must be taken before Escape destroys the dialog.
      RunCommand(command, "where\nkey Escape\n");
      RECT client;
      GetClientRect(main, &client);
      // A client rectangle starts at 0,0, so half of right and bottom is its middle;
      // ClientToScreen then adds the client area's place on the screen.
      POINT centre = {client.right / 2, client.bottom / 2};
      ClientToScreen(main, &centre);
      const int width = openedAt.right - openedAt.left;
      const int height = openedAt.bottom - openedAt.top;
      // The half is a whole number: a centre at 10 and a width of 301 give 10 - 150 = -140, and a
      // negative result stands, not moved back onto the screen.
      EXPECT_EQ(openedAt.left, centre.x - width / 2);
      EXPECT_EQ(openedAt.top, centre.y - height / 2);
    }
}

}  // namespace
}  // namespace dialog_test

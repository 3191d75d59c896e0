// Dialog 200 walked with the keyboard and the mouse through the program's procedure: tab order
// over the two edits, Enter with no default button, text limits, radio buttons, closing.
#include <cstdio>

#include "dialogs/dialog_procedures.h"
#include "platform/kernel/kernel.h"
#include "resources/resource_ids.h"
#include "survey/drive_table.h"
#include "tests/dialogs/dialog_walk.h"
#include "tests/support/script_lines.h"

namespace dialog_test {
namespace {

using ThresholdsDialog = DialogWalk;
using test_support::ClickItem;
using test_support::DragItem;

// The program's procedure, with limits 77 and 5 for C:, which it shows when the dialog opens.
void UseTheProgram() {
  std::snprintf(DriveTable.FreeLimit[3], kLimitBytes, "77");
  std::snprintf(DriveTable.PercentLimit[3], kLimitBytes, "5");
  TheProbe().program = WARNBELLMSGPROC;
}

// The radio buttons of drives D:, E:, K: and L:.
constexpr int kDriveD = IDC_BELL_DRIVE_BASE + 4;
constexpr int kDriveE = IDC_BELL_DRIVE_BASE + 5;
constexpr int kDriveK = IDC_BELL_DRIVE_BASE + 11;
constexpr int kDriveL = IDC_BELL_DRIVE_BASE + 12;

TEST_F(ThresholdsDialog, TabAndShiftTabVisitOnlyTheTwoEdits) {
  UseTheProgram();
  RunModal(IDD_WARN_BELL,
           "check start\n"
           "key Tab\ncheck 1\n"
           "key Tab\ncheck 2\n"
           "key Shift+Tab\ncheck 3\n"
           "key Shift+Tab\ncheck 4\n"
           "key Escape\n");
  EXPECT_EQ(At("start").focusId, IDC_BELL_FREE_EDIT);
  EXPECT_EQ(At("1").focusId, IDC_BELL_PERCENT_EDIT);
  EXPECT_EQ(At("2").focusId, IDC_BELL_FREE_EDIT);
  EXPECT_EQ(At("3").focusId, IDC_BELL_PERCENT_EDIT);
  EXPECT_EQ(At("4").focusId, IDC_BELL_FREE_EDIT);
  // An edit reached by Tab has its whole text selected.
  EXPECT_EQ(At("1").controls.at(IDC_BELL_PERCENT_EDIT).selStart, 0);
  EXPECT_EQ(At("1").controls.at(IDC_BELL_PERCENT_EDIT).selEnd, 1);
  EXPECT_EQ(At("start").controls.at(IDC_BELL_FREE_EDIT).selEnd, 2);
}

TEST_F(ThresholdsDialog, EnterInEitherEditGivesCommandOneWithTheFocusStillThere) {
  UseTheProgram();
  const int result = RunModal(IDD_WARN_BELL,
                              "key Enter\ncheck after-free\n"
                              "key Enter\ncheck after-percent\n"
                              "key Escape\n");
  EXPECT_EQ(result, 0);
  const std::vector<Received> commands = Commands();
  std::vector<std::pair<int, int>> seen;  // (command, focus) of commands 1 and 2
  for (const Received& r : commands)
    if (r.wParam == IDOK || r.wParam == IDCANCEL)
      seen.emplace_back(static_cast<int>(r.wParam), r.focusId);
  // The command reaches the procedure before anything moves the focus; the procedure then steps
  // from the free-space edit to the percentage edit, and from there to the next letter.
  const std::vector<std::pair<int, int>> expected = {
      {IDOK, IDC_BELL_FREE_EDIT}, {IDOK, IDC_BELL_PERCENT_EDIT}, {IDCANCEL, IDC_BELL_FREE_EDIT}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(At("after-free").focusId, IDC_BELL_PERCENT_EDIT);
  EXPECT_EQ(At("after-percent").focusId, IDC_BELL_FREE_EDIT);
  // No button looks like the default: the dialog has none.
  EXPECT_EQ(At("after-free").controls.at(IDOK).dlgCode & DLGC_DEFPUSHBUTTON, 0);
}

TEST_F(ThresholdsDialog, TypingStopsAtTheLimits) {
  UseTheProgram();
  RunModal(IDD_WARN_BELL,
           "type 123456\ncheck free\n"
           "key Tab\ntype 987\ncheck percent\n"
           "key Backspace\ntype x\ncheck edited\n"
           "key Home\nkey Shift+Right\ntype 4\ncheck replaced\n"
           "key Escape\n");
  // Typing replaced the selected "77"; the fifth and sixth digits were refused.
  EXPECT_EQ(At("free").controls.at(IDC_BELL_FREE_EDIT).text, "1234");
  EXPECT_EQ(At("free").controls.at(IDC_BELL_FREE_EDIT).selStart, 4);
  EXPECT_EQ(At("percent").controls.at(IDC_BELL_PERCENT_EDIT).text, "98");
  EXPECT_EQ(At("edited").controls.at(IDC_BELL_PERCENT_EDIT).text, "9x");
  EXPECT_EQ(At("replaced").controls.at(IDC_BELL_PERCENT_EDIT).text, "4x");
  int maxText = 0;
  for (const Received& r : Commands())
    if (GET_WM_COMMAND_CMD(r.wParam, r.lParam) == EN_MAXTEXT)
      ++maxText;
  EXPECT_EQ(maxText, 3);  // "5" and "6" in the free-space edit, "7" in the percentage edit
}

TEST_F(ThresholdsDialog, RadioButtonsByCheckRadioButtonAndByAClick) {
  UseTheProgram();
  // L:'s command checks Z: from code instead of showing L:'s limits.
  TheProbe().hook = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
    if (message == WM_COMMAND && GET_WM_COMMAND_ID(wParam, lParam) == kDriveL) {
      CheckRadioButton(hwnd, IDC_BELL_DRIVE_C, IDC_BELL_DRIVE_Z, IDC_BELL_DRIVE_Z);
      *answer = TRUE;
      return true;
    }
    return false;
  };
  RunModal(IDD_WARN_BELL, "check start\n" + ClickItem(kDriveK) + "check clicked\n" +
                              ClickItem(kDriveL) +
                              "check by-code\n"
                              "key Escape\n");
  auto checked = [](const Checkpoint& c) {
    std::vector<int> ids;
    for (const auto& [id, state] : c.controls)
      if (id >= IDC_BELL_DRIVE_C && id <= IDC_BELL_DRIVE_Z && state.check != 0)
        ids.push_back(id);
    return ids;
  };
  EXPECT_EQ(checked(At("start")), std::vector<int>{IDC_BELL_DRIVE_C});
  EXPECT_EQ(checked(At("clicked")), std::vector<int>{kDriveK});
  EXPECT_EQ(checked(At("by-code")), std::vector<int>{IDC_BELL_DRIVE_Z});
  // The click reached the procedure as K:'s command, BN_CLICKED, from the button itself, which the
  // click had given the focus; the procedure then put it in the free-space edit.
  bool sawClick = false;
  for (const Received& r : Commands())
    if (GET_WM_COMMAND_ID(r.wParam, r.lParam) == kDriveK) {
      sawClick = true;
      EXPECT_EQ(GET_WM_COMMAND_CMD(r.wParam, r.lParam), BN_CLICKED);
      EXPECT_EQ(r.fromId, kDriveK);
      EXPECT_EQ(r.focusId, kDriveK);
    }
  EXPECT_TRUE(sawClick);
  EXPECT_EQ(At("clicked").focusId, IDC_BELL_FREE_EDIT);
}

// The test's own procedure leaves the focus on a clicked radio button (the program's moves it to
// the free-space edit), so that the arrows reach the group.
TEST_F(ThresholdsDialog, ArrowsMoveThroughTheRadioButtonsAndCheckThem) {
  RunModal(IDD_WARN_BELL, ClickItem(IDC_BELL_DRIVE_C) +
                              "key Down\ncheck down\n"
                              "key Down\ncheck down-2\n"
                              "key Up\ncheck up\n"
                              "key Escape\n");
  EXPECT_EQ(At("down").focusId, kDriveD);
  EXPECT_EQ(At("down").controls.at(kDriveD).check, 1);
  EXPECT_EQ(At("down").controls.at(IDC_BELL_DRIVE_C).check, 0);
  EXPECT_EQ(At("down-2").focusId, kDriveE);
  EXPECT_EQ(At("up").focusId, kDriveD);
  EXPECT_EQ(At("up").controls.at(kDriveE).check, 0);
  std::vector<int> clicked;
  for (const Received& r : Commands())
    if (r.wParam >= IDC_BELL_DRIVE_C && r.wParam <= IDC_BELL_DRIVE_Z)
      clicked.push_back(static_cast<int>(r.wParam));
  EXPECT_EQ(clicked, (std::vector<int>{IDC_BELL_DRIVE_C, kDriveD, kDriveE, kDriveD}));
}

TEST_F(ThresholdsDialog, TheMouseSetsTheCaretAndSelectsInAnEdit) {
  UseTheProgram();
  RunModal(IDD_WARN_BELL, ClickItem(IDC_BELL_FREE_EDIT, -3, 5) + "check at-end\n" +
                              DragItem(IDC_BELL_FREE_EDIT, 3, 5, -3, 5) + "check dragged\n" +
                              ClickItem(IDC_BELL_PERCENT_EDIT, 3, 5) + "check other\n" +
                              "key Escape\n");
  EXPECT_EQ(At("at-end").controls.at(IDC_BELL_FREE_EDIT).selStart,
            2);  // after "77", nothing selected
  EXPECT_EQ(At("at-end").controls.at(IDC_BELL_FREE_EDIT).selEnd, 2);
  EXPECT_EQ(At("dragged").controls.at(IDC_BELL_FREE_EDIT).selStart, 0);
  EXPECT_EQ(At("dragged").controls.at(IDC_BELL_FREE_EDIT).selEnd, 2);
  EXPECT_EQ(At("other").focusId, IDC_BELL_PERCENT_EDIT);
  EXPECT_EQ(At("other").controls.at(IDC_BELL_PERCENT_EDIT).selEnd,
            0);  // a click puts the caret, selects nothing
}

TEST_F(ThresholdsDialog, AButtonLetGoOutsideIsNotClicked) {
  UseTheProgram();
  RunModal(IDD_WARN_BELL, DragItem(IDOK, 5, 5, -200, 5) + "check after\nkey Escape\n");
  for (const Received& r : Commands()) EXPECT_NE(r.wParam, static_cast<WPARAM>(IDOK));
  EXPECT_EQ(At("after").focusId, IDOK);  // pressing it gave it the focus
}

TEST_F(ThresholdsDialog, TheCaretBlinksInTheFocusedEdit) {
  UseTheProgram();
  RunModal(IDD_WARN_BELL,
           "key End\npicture shown\n"
           "wait 600\npicture hidden\n"
           "wait 500\npicture shown-again\n"
           "key Escape\n");
  const auto& pictures = TheProbe().pictures;
  EXPECT_TRUE(pictures.at("shown").pixels != pictures.at("hidden").pixels);
  EXPECT_TRUE(pictures.at("shown").pixels == pictures.at("shown-again").pixels);
}

TEST_F(ThresholdsDialog, ClickingOkGivesCommandOneWithTheFocusOnTheButton) {
  UseTheProgram();
  EXPECT_EQ(RunModal(IDD_WARN_BELL, ClickItem(IDOK)), 1);
  bool sawOk = false;
  for (const Received& r : Commands())
    if (r.wParam == IDOK) {
      sawOk = true;
      EXPECT_EQ(r.focusId, IDOK);
    }
  EXPECT_TRUE(sawOk);
}

TEST_F(ThresholdsDialog, AltAndAMnemonicReachesTheControlItNames) {
  UseTheProgram();
  EXPECT_EQ(RunModal(IDD_WARN_BELL, "key Alt+P\ncheck percent\nkey Alt+F\ncheck free\nkey Alt+O\n"),
            1);
  EXPECT_EQ(At("percent").focusId, IDC_BELL_PERCENT_EDIT);
  EXPECT_EQ(At("free").focusId, IDC_BELL_FREE_EDIT);
  // A push button's mnemonic presses it like a click: the focus on it, then its command.
  bool sawOk = false;
  for (const Received& r : Commands())
    if (r.wParam == IDOK) {
      sawOk = true;
      EXPECT_EQ(r.focusId, IDOK);
    }
  EXPECT_TRUE(sawOk);
}

struct CloseCase {
  const char* name;
  const char* script;
  bool viaClose;  // WM_CLOSE comes before the command
};

TEST_F(ThresholdsDialog, EscapeAndTheSystemMenusCloseGiveCommandTwo) {
  const CloseCase cases[] = {
      {"Escape", "key Escape\n", false},
      {"system menu by keyboard", "key Alt+Space\nkey C\n", true},
      {"Alt+F4", "key Alt+F4\n", true},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    UseTheProgram();
    EXPECT_EQ(RunModal(IDD_WARN_BELL, c.script), 0);
    std::vector<UINT> order;
    for (const Received& r : TheProbe().received)
      if (r.message == WM_CLOSE || (r.message == WM_COMMAND && r.wParam == IDCANCEL))
        order.push_back(r.message);
    const std::vector<UINT> expected =
        c.viaClose ? std::vector<UINT>{WM_CLOSE, WM_COMMAND} : std::vector<UINT>{WM_COMMAND};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(platform::user::LiveDialogs(), 0);
  }
}

TEST_F(ThresholdsDialog, ColourRequestsNameTheirControlAndType) {
  UseTheProgram();
  RunModal(IDD_WARN_BELL, "key Escape\n");
  std::map<int, std::set<WORD>> types;  // control id (0: the dialog) -> types asked
  for (const Received& r : Messages(WM_CTLCOLOR))
    types[r.fromId].insert(GET_WM_CTLCOLOR_TYPE(r.wParam, r.lParam, WM_CTLCOLOR));
  EXPECT_EQ(types.count(-100), 0u);
  EXPECT_EQ(types[0], std::set<WORD>{CTLCOLOR_DLG});
  EXPECT_EQ(types[IDC_BELL_FREE_LABEL], std::set<WORD>{CTLCOLOR_STATIC});
  EXPECT_EQ(types[IDC_BELL_FREE_EDIT], std::set<WORD>{CTLCOLOR_EDIT});
  EXPECT_EQ(types[IDC_BELL_DRIVES], std::set<WORD>{CTLCOLOR_BTN});
  EXPECT_EQ(types[IDC_BELL_DRIVE_C], std::set<WORD>{CTLCOLOR_BTN});
}

}  // namespace
}  // namespace dialog_test

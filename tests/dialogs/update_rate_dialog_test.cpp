// "Update Rate" walked from its menu command: what OK accepts and refuses, the refresh timer it
// restarts, the scroll bar working on the stored text, Cancel, and a timer that cannot be had.
#include <cstdio>
#include <cstdlib>

#include "dialogs/dialog_commands.h"
#include "dialogs/dialog_procedures.h"
#include "platform/kernel/kernel.h"
#include "resources/kova_resources.h"
#include "resources/resource_ids.h"
#include "tests/dialogs/program_dialogs.h"
#include "tests/support/script_lines.h"
#include "winstate/window_state.h"

namespace dialog_test {
namespace {

class UpdateRateCommand : public ProgramDialogs {
 protected:
  void Walk(const std::string& script) { RunCommand(RunUpdateRateDialog, script); }
};

using test_support::ClickItem;

// Clicks on the scroll bar: in its right arrow, in the shaft near the right end, in the left arrow.
const std::string kRightArrow = ClickItem(IDC_RATE_SCROLL, -3, 5);
const std::string kPageRight = ClickItem(IDC_RATE_SCROLL, -20, 5);
const std::string kLeftArrow = ClickItem(IDC_RATE_SCROLL, 3, 5);

constexpr char kRangeMessage[] = "Range Must Be Between 1-60";

TEST_F(UpdateRateCommand, AnAcceptedValueIsStoredAsTypedAndRestartsTheRefreshTimerAtOnce) {
  struct Case {
    const char* typed;
    const char* stored;
    DWORD periodMs;
  };
  const Case cases[] = {
      {"60", "60", 60000},
      {"1", "1", 1000},
      {"5x", "5x", 5000},  // read as 5, kept as typed
      {"07", "07", 7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetUp();
    // Half a second into the old one-second period, so that the old timing would show.
    RefreshTicksOver(500);
    Walk(std::string("check open\ntype ") + c.typed + "\nkey Enter\n");
    EXPECT_EQ(At("open").controls.at(IDC_RATE_EDIT).text, "10");
    EXPECT_STREQ(WindowState.UpdateRate, c.stored);
    EXPECT_EQ(platform::user::LiveDialogs(), 0);
    EXPECT_EQ(platform::user::BeepCount(), 0);
    // The new period counts from OK: no tick before it has passed, one when it has.
    EXPECT_EQ(RefreshTicksOver(c.periodMs - 100), 0);
    EXPECT_EQ(RefreshTicksOver(100), 1);
  }
}

TEST_F(UpdateRateCommand, OutOfRangeOrNonNumericInputIsRefusedInRedWithABeep) {
  const char* refused[] = {"0", "61", "ab", "-5", "99"};
  for (const char* typed : refused) {
    SCOPED_TRACE(typed);
    SetUp();
    Walk(std::string("type ") + typed + "\nkey Enter\ncheck refused\nkey Escape\n");
    const Checkpoint& c = At("refused");
    EXPECT_EQ(c.controls.at(IDC_RATE_MESSAGE).text, kRangeMessage);
    EXPECT_EQ(c.focusId, IDC_RATE_EDIT);
    EXPECT_EQ(c.controls.at(IDC_RATE_EDIT).text, typed);
    EXPECT_EQ(c.controls.at(IDC_RATE_EDIT).selStart, 0);
    EXPECT_EQ(c.controls.at(IDC_RATE_EDIT).selEnd, static_cast<int>(std::string(typed).size()));
    EXPECT_EQ(platform::user::BeepCount(), 1);
    EXPECT_STREQ(WindowState.UpdateRate, "10");
    // The timer was left alone: it still ticks every second.
    EXPECT_EQ(RefreshTicksOver(1000), 1);
  }
}

TEST_F(UpdateRateCommand, TheScrollBarStepsTheStoredValueNotTheTypedOne) {
  // 30 typed, then the right arrow with 10 stored: 11. A page right (the shaft near its right end)
  // gives 21; the next scroll clears the range message left by a refused OK.
  Walk(
      "check open\n"
      "type 30\n" +
      kRightArrow + "check arrow\n" + kPageRight + "check page\n" +
      "type 0\nkey Enter\ncheck refused\n" + kLeftArrow + "check cleared\n" + "key Escape\n");
  EXPECT_EQ(At("open").controls.at(IDC_RATE_SCROLL).scrollPos, 10);
  const Checkpoint& arrow = At("arrow");
  EXPECT_EQ(arrow.controls.at(IDC_RATE_SCROLL).scrollPos, 11);
  EXPECT_EQ(arrow.controls.at(IDC_RATE_EDIT).text, "11");
  EXPECT_EQ(arrow.focusId, IDC_RATE_EDIT);
  EXPECT_EQ(arrow.controls.at(IDC_RATE_EDIT).selEnd, 2);  // selected whole, ready to be typed over
  EXPECT_EQ(At("page").controls.at(IDC_RATE_SCROLL).scrollPos, 21);
  EXPECT_EQ(At("refused").controls.at(IDC_RATE_MESSAGE).text, kRangeMessage);
  EXPECT_EQ(At("cleared").controls.at(IDC_RATE_MESSAGE).text, "");
  EXPECT_EQ(At("cleared").controls.at(IDC_RATE_EDIT).text, "20");
  EXPECT_STREQ(WindowState.UpdateRate, "20");
}

TEST_F(UpdateRateCommand, ScrolledThenCancelledKeepsTheTextButNotThePeriod) {
  // 10 stored: a page right and five line rights make 25.
  Walk(kPageRight + kRightArrow + kRightArrow + kRightArrow + kRightArrow + kRightArrow +
       "check scrolled\n"
       "key Escape\n");
  EXPECT_EQ(At("scrolled").controls.at(IDC_RATE_EDIT).text, "25");
  EXPECT_STREQ(WindowState.UpdateRate, "25");
  EXPECT_EQ(RefreshTicksOver(1000), 1);  // the period is still one second
  // The dialog opens with 25 next time.
  Walk("check again\nkey Escape\n");
  EXPECT_EQ(At("again").controls.at(IDC_RATE_EDIT).text, "25");
  EXPECT_EQ(At("again").controls.at(IDC_RATE_SCROLL).scrollPos, 25);
}

// Every scroll code from a stored value, sent to the dialog as the bar sends it.
TEST_F(UpdateRateCommand, EveryScrollCodeStopsAtTheEnds) {
  struct Case {
    const char* stored;
    WORD code;
    int thumb;
    const char* after;
  };
  const Case cases[] = {
      {"60", SB_LINERIGHT, 0, "60"},  // line right stays at the top
      {"59", SB_LINERIGHT, 0, "60"},
      {"1", SB_LINELEFT, 0, "1"},  // line left stays at the bottom
      {"2", SB_LINELEFT, 0, "1"},
      {"1", SB_PAGERIGHT, 0, "10"},  // from 1 a page lands on 10, not 11
      {"2", SB_PAGERIGHT, 0, "12"},
      {"55", SB_PAGERIGHT, 0, "60"},
      {"5", SB_PAGELEFT, 0, "1"},
      {"15", SB_PAGELEFT, 0, "5"},
      {"10", SB_THUMBTRACK, 37, "37"},
      {"10", SB_THUMBPOSITION, 44, "44"},
      {"30", SB_TOP, 0, "1"},
      {"30", SB_BOTTOM, 0, "60"},
      {"30", SB_ENDSCROLL, 0, "30"},
      {"30", 9, 0, "30"},            // a code the bar never sends
      {"5x", SB_LINERIGHT, 0, "6"},  // the stored text read as a number
  };
  HWND dialog = CreateDialog(resources::RegisterKovaResources(), MAKEINTRESOURCE(IDD_UPDATE_RATE),
                             TheProbe().owner, reinterpret_cast<FARPROC>(UPDRMSGPROC));
  ASSERT_NE(dialog, nullptr);
  HWND bar = GetDlgItem(dialog, IDC_RATE_SCROLL);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " code " + std::to_string(c.code));
    std::snprintf(WindowState.UpdateRate, sizeof WindowState.UpdateRate, "%s", c.stored);
    SetDlgItemText(dialog, IDC_RATE_MESSAGE, kRangeMessage);
    SendMessage(dialog, WM_HSCROLL, c.code,
                MAKELONG(static_cast<WORD>(c.thumb), HandleWordOf(bar)));
    EXPECT_STREQ(WindowState.UpdateRate, c.after);
    char text[8] = {};
    GetDlgItemText(dialog, IDC_RATE_EDIT, text, sizeof text);
    EXPECT_STREQ(text, c.after);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), std::atoi(c.after));
    GetDlgItemText(dialog, IDC_RATE_MESSAGE, text, sizeof text);
    EXPECT_STREQ(text, "");
  }
  DestroyWindow(dialog);
}

TEST_F(UpdateRateCommand, WithNoTimerLeftRetryTriesAgainAsOftenAsAsked) {
  // Once timer 1 is stopped, no timer is left; the script frees one after the second Retry.
  platform::user::SetTimerLimit(platform::user::LiveTimers() - 1);
  platform::user::RegisterScriptCommand("free-timer", [](const std::string&, std::string*) {
    platform::user::SetTimerLimit(platform::user::kDefaultTimerLimit);
    return true;
  });
  Walk(
      "type 20\nkey Enter\nnote first\n"
      "key Enter\nnote second\n"  // Retry: still none
      "free-timer\nkey Enter\n");
  EXPECT_EQ(Noted("first"), "KOVA");
  EXPECT_EQ(Noted("second"), "KOVA");
  EXPECT_TRUE(IsWindow(TheProbe().owner));
  EXPECT_STREQ(WindowState.UpdateRate, "20");
  EXPECT_EQ(RefreshTicksOver(19900), 0);
  EXPECT_EQ(RefreshTicksOver(100), 1);
}

TEST_F(UpdateRateCommand, WithNoTimerLeftCancelEndsTheProgram) {
  platform::user::SetTimerLimit(platform::user::LiveTimers() - 1);
  Walk("type 20\nkey Enter\nnote asked\nkey Escape\n");
  EXPECT_EQ(Noted("asked"), "KOVA");
  EXPECT_FALSE(IsWindow(TheProbe().owner));
  EXPECT_EQ(platform::user::LiveDialogs(), 0);
}

}  // namespace
}  // namespace dialog_test

// The alarm and the dialogs in the running program: the real entry point on the headless desktop,
// limits from KOVA.INI or from the dialog, the bell of the refresh tick, the blinking figures and
// caption as the trace shows them, and the dialogs' effects on the refresh timer.
#include <string>
#include <vector>

#include "platform/base/trace.h"
#include "platform/user/session.h"
#include "tests/winapp/kova_session.h"

namespace kova_test {
namespace {

using Fields = std::vector<std::string>;

// three_drives.pc: C: shows 200.0 MB free (40.0%), D: 150.0 MB (50.0%), E: 0.5 MB (48.8%).
constexpr char kFreeOfC[] = "  200.0 MB";
constexpr char kPercentOfD[] = " 50.0%";
constexpr char kRed[] = "0000FF";

// A script verb that writes "mark NAME" into the trace, so that a test can cut it into steps.
bool TraceMark(const std::string& name, std::string*) {
  platform::trace::Line({"mark", name});
  return true;
}

class AlarmInTheProgram : public KovaSession {
 protected:
  void SetUp() override {
    KovaSession::SetUp();
    platform::user::RegisterScriptCommand("trace-mark", TraceMark);
  }
  // The texts the window drew in red after the mark NAME and before the next one.
  std::vector<std::string> RedTextsAfter(const std::string& markName) const {
    std::vector<std::string> red;
    bool inMark = false;
    for (const Fields& f : Trace()) {
      if (f[0] == "mark")
        inMark = f.size() > 1 && f[1] == markName;
      else if (inMark && f[0] == "text" && f.size() == 7 && f[1] == "window" && f[5] == kRed)
        red.push_back(f[6]);
    }
    return red;
  }
  // Lines of one kind after the mark NAME and before the next one; `first` and `second` narrow
  // them to those whose next fields are these texts (a timer's id and period).
  int LinesAfter(const std::string& markName, const std::string& kind,
                 const std::string& first = "", const std::string& second = "") const {
    int count = 0;
    bool inMark = false;
    for (const Fields& f : Trace()) {
      if (f[0] == "mark")
        inMark = f.size() > 1 && f[1] == markName;
      else if (inMark && f[0] == kind && (first.empty() || (f.size() > 1 && f[1] == first)) &&
               (second.empty() || (f.size() > 2 && f[2] == second)))
        ++count;
    }
    return count;
  }
  // C: flagged until the script's `clear` lines, run after the first refresh.
  void ExpectTheAlarmEndsAfter(const std::string& clear) {
    UseMachine("three_drives.pc");
    WriteIni("[KOVA]\nFreeC=200\n");
    EXPECT_EQ(Run("wait 10000\ncheck flagged\n" + clear +
                  "wait 10000\ncheck cleared\ntrace-mark cleared\n"
                  "wait 10000\ncheck later\n" +
                  MenuItem(IDM_EXIT)),
              0);
    EXPECT_EQ(At("flagged").beeps, 1);
    EXPECT_EQ(At("cleared").beeps, 1);
    EXPECT_EQ(At("later").beeps, 1);
    // From the refresh that found no drive under a limit on, nothing blinks.
    EXPECT_TRUE(RedTextsAfter("cleared").empty());
  }
};

TEST_F(AlarmInTheProgram, TwoFlaggedDrivesBlinkTheirOwnFiguresAndTheBellRingsOncePerRefresh) {
  UseMachine("three_drives.pc");
  WriteIni("[KOVA]\nFreeC=200\nPercD=50\n");
  EXPECT_EQ(Run("check start\n"
                "trace-mark first-blink\nwait 1000\n"
                "trace-mark second-blink\nwait 1000\n"
                "trace-mark later\nwait 8000\ncheck refresh-1\n"
                "wait 10000\ncheck refresh-2\n" +
                MenuItem(IDM_EXIT)),
            0);
  EXPECT_EQ(At("start").beeps, 0);  // the scan at creation does not ring
  EXPECT_EQ(At("refresh-1").beeps, 1);
  EXPECT_EQ(At("refresh-2").beeps, 2);
  EXPECT_EQ(static_cast<int>(Trace("beep").size()), 2);
  // The first blink shows the alarm look: C:'s free figure and D:'s percent figure in red, each
  // drawn in its own row's repaint, which leaves out the other row; the second shows them black
  // again.
  EXPECT_EQ(RedTextsAfter("first-blink"), (std::vector<std::string>{kFreeOfC, kPercentOfD}));
  EXPECT_EQ(LinesAfter("first-blink", "paint"), 2);
  EXPECT_TRUE(RedTextsAfter("second-blink").empty());
  EXPECT_EQ(LinesAfter("second-blink", "paint"), 2);
  EXPECT_EQ(At("refresh-2").caption, "Ovametric");
}

TEST_F(AlarmInTheProgram, SkippingTheOnlyFlaggedDriveStopsTheBlinkingAndTheBell) {
  UseMachine("three_drives.pc");
  WriteIni("[KOVA]\nFreeC=200\n");
  EXPECT_EQ(Run("wait 10000\ncheck flagged\n" +
                MenuItem(IDM_DRIVE_C) +  // C: hidden through the Drives menu
                "trace-mark skipped\nwait 10000\ncheck skipped\n" + MenuItem(IDM_EXIT)),
            0);
  EXPECT_EQ(At("flagged").beeps, 1);
  EXPECT_EQ(At("skipped").beeps, 1);
  EXPECT_EQ(At("skipped").skipped, std::vector<int>{3});
  EXPECT_TRUE(RedTextsAfter("skipped").empty());
  // Ten blink ticks and one refresh: only the refresh repaints (the rows that moved up).
  EXPECT_LE(LinesAfter("skipped", "paint"), 1);
}

TEST_F(AlarmInTheProgram, TheBellStopsAtTheNextRefreshWhenTheFreeSpaceGrows) {
  ExpectTheAlarmEndsAfter("free C 201\n");  // 201.0 MB is over the limit of 200
}

TEST_F(AlarmInTheProgram, TheBellStopsAtTheNextRefreshWhenTheLimitIsLoweredAndAccepted) {
  ExpectTheAlarmEndsAfter(MenuItem(IDM_WARN_BELL) + "type 199\n" + ClickItem(IDOK));
}

TEST_F(AlarmInTheProgram, TheCaptionBlinksOnlyWhileMinimizedAndIsRestored) {
  UseMachine("three_drives.pc");
  WriteIni("[KOVA]\nPercD=50\n");
  EXPECT_EQ(Run("wait 2000\ncheck normal\n"  // two blinks: phase 1, then 0
                "minimize\ntrace-mark minimized\n"
                "wait 1000\ncheck low\nwait 1000\ncheck plain\nwait 1000\ncheck low-again\n"
                "trace-mark restoring\nrestore\ncheck restored\n" +
                MenuItem(IDM_EXIT)),
            0);
  EXPECT_EQ(At("normal").caption, "Ovametric");
  EXPECT_EQ(At("low").caption, "Ovametric Low");
  EXPECT_EQ(At("plain").caption, "Ovametric");
  EXPECT_EQ(At("low-again").caption, "Ovametric Low");
  EXPECT_EQ(At("restored").caption, "Ovametric");
  EXPECT_EQ(LinesAfter("minimized", "paint"), 0);
  std::vector<std::string> captions;
  for (const Fields& f : Trace("caption")) captions.push_back(f[1]);
  ASSERT_GE(captions.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(captions.end() - 4, captions.end()),
            (std::vector<std::string>{"Ovametric Low", "Ovametric", "Ovametric Low", "Ovametric"}));
}

TEST_F(AlarmInTheProgram, LimitsAcceptedInTheDialogRingAtTheNextRefreshAlsoWithADialogOpen) {
  UseMachine("three_drives.pc");
  EXPECT_EQ(Run("wait 5000\n" + MenuItem(IDM_WARN_BELL) + "type 200\n" + ClickItem(IDOK) +
                "check accepted\n" + MenuItem(IDM_ABOUT) +
                "wait 15000\ncheck about-open\nkey Escape\n" + MenuItem(IDM_EXIT)),
            0);
  EXPECT_EQ(At("accepted").freeLimit[3], "200");
  EXPECT_EQ(At("accepted").beeps, 0);
  // Refreshes at 10 and 20 seconds, both while the About box was open.
  EXPECT_EQ(At("about-open").beeps, 2);
}

TEST_F(AlarmInTheProgram, WithoutLimitsTheBlinkTimerTicksWithoutEffect) {
  UseMachine("three_drives.pc");
  EXPECT_EQ(Run("trace-mark quiet\nwait 9000\ncheck quiet\nminimize\nwait 3000\ncheck minimized\n" +
                MenuItem(IDM_EXIT)),
            0);
  EXPECT_EQ(LinesAfter("quiet", "paint"), 0);
  EXPECT_EQ(At("minimized").caption, "Ovametric");
  EXPECT_EQ(At("minimized").beeps, 0);
}

TEST_F(AlarmInTheProgram, UpdateRateOkRestartsTheRefreshTimerAndCancelOnlyKeepsTheScrolledText) {
  UseMachine("three_drives.pc");
  EXPECT_EQ(Run("trace-mark accepted\n" + MenuItem(IDM_UPDATE_RATE) +
                "type 60\nkey Enter\ncheck accepted\n"
                "trace-mark cancelled\n" +
                MenuItem(IDM_UPDATE_RATE) + ClickItem(IDC_RATE_SCROLL, 3, 5) +
                "key Escape\n"
                "check cancelled\n" +
                MenuItem(IDM_SAVE_CONFIG) + "trace-mark end\n" + MenuItem(IDM_EXIT)),
            0);
  std::vector<Fields> started;
  bool inAccepted = false;
  for (const Fields& f : Trace()) {
    if (f[0] == "mark")
      inAccepted = f[1] == "accepted";
    else if (inAccepted && f[0] == "timer" && f[1] == "1")
      started.push_back(f);
  }
  EXPECT_EQ(started, std::vector<Fields>{(Fields{"timer", "1", "60000"})});
  EXPECT_EQ(At("accepted").updateRate, "60");
  // The left arrow from 60, then Cancel: the text keeps 59, the timer is not touched, and
  // "&Save Config" writes what the text holds.
  // (The scroll bar's own repeat timer, which the click starts, is none of the program's.)
  EXPECT_EQ(LinesAfter("cancelled", "timer"), 0);
  EXPECT_EQ(LinesAfter("cancelled", "killtimer"), 0);
  EXPECT_EQ(At("cancelled").updateRate, "59");
  EXPECT_NE(IniText().find("UpdateRate=59"), std::string::npos);
}

}  // namespace
}  // namespace kova_test

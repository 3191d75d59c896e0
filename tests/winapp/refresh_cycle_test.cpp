// The refresh cycle as the timer drives it on the virtual clock: which rows are repainted, how
// they are marked, when the whole window is, and the bell.
#include <algorithm>

#include "platform/gdi/surface.h"
#include "platform/user/session.h"
#include "survey/drive_table.h"
#include "tests/winapp/kova_session.h"
#include "winstate/window_state.h"

namespace kova_test {
namespace {

using RefreshCycle = KovaSession;

// Rows of three_drives.pc: the header, C:, D:, E:, the empty row and the Total line.
constexpr int kHeader = 0, kRowC = 1, kRowE = 3, kTotal = 5;

std::vector<int> Marks(const Checkpoint& c) {
  return std::vector<int>(c.rowChange.begin(), c.rowChange.begin() + 7);
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Each tick repaints exactly the rows that changed and those marked by the tick before.
TEST_F(RefreshCycle, MarksFollowTheWayTheFiguresWentForOneInterval) {
  UseMachine("three_drives.pc");
  EXPECT_EQ(Run("watch\n"
                "mark down\nfree C 150\nwait 10000\ncheck down\n"
                "mark up\nfree C 250\nwait 10000\ncheck up\n"
                // E: 0.5 MB free before and after, 48.8% and then 49.8%; the Total stays.
                "mark percent\nfree E 510000\nwait 10000\ncheck percent\n"
                "mark fade\nwait 10000\ncheck fade\n"
                "mark quiet\nwait 10000\ncheck quiet\n"),
            0);
  struct Step {
    const char* name;
    std::vector<int> marks;    // rows 0 to 6
    std::vector<int> painted;  // rows whose rectangles the repaint covers
  } const steps[] = {
      {"down", {1, 1, 0, 0, 0, 1, 0}, {kRowC, kTotal}},
      {"up", {1, 2, 0, 0, 0, 2, 0}, {kHeader, kRowC, kTotal}},
      {"percent", {1, 0, 0, 2, 0, 0, 0}, {kHeader, kRowC, kRowE, kTotal}},
      {"fade", {0, 0, 0, 0, 0, 0, 0}, {kHeader, kRowE}},  // marks of the tick before fade
      {"quiet", {0, 0, 0, 0, 0, 0, 0}, {}},               // nothing changed: nothing repainted
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Marks(At(s.name)), s.marks) << s.name;
    const std::vector<PaintRecord> paints = PaintsAfter(s.name);
    if (s.painted.empty()) {
      EXPECT_TRUE(paints.empty()) << s.name;
      continue;
    }
    ASSERT_EQ(paints.size(), 1u) << s.name;
    const RECT expected = UnionOfRows(paints[0], s.painted);
    EXPECT_TRUE(SameRect(paints[0].update, expected))
        << s.name << ": " << Text(paints[0].update) << " expected " << Text(expected);
    EXPECT_EQ(paints[0].paintScale, 0) << s.name << ": a row repaint leaves the chart's scale";
  }
  EXPECT_EQ(At("quiet").beeps, 0) << "no drive is under a limit";
}

// D: arrives between C: and E:. The rows behind it now hold other drives or other lines: they are
// repainted without a mark, the menu gains D: and the whole window is repainted.
TEST_F(RefreshCycle, ADriveArrivingBeforeOthersRepaintsTheWholeWindowWithoutMarks) {
  UseMachine("one_behind.pc");
  StartAbsent('D');
  EXPECT_EQ(Run("watch\ncheck before\nmark arrived\npresent D\nwait 10000\ncheck arrived\n"), 0);
  ASSERT_EQ(At("before").drivesMenu.size(), 2u);
  const Checkpoint& arrived = At("arrived");
  EXPECT_EQ(arrived.lines[2].substr(0, 4), "  D:");
  EXPECT_EQ(Marks(arrived), (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(arrived.drivesMenu.size(), 3u);
  EXPECT_EQ(arrived.drivesMenu[1].id, 2100u);
  EXPECT_EQ(arrived.drivesMenu[1].text, " &D: ");
  // The first paint is the whole window (the table view may fit the window's height after it).
  const std::vector<PaintRecord> paints = PaintsAfter("arrived");
  ASSERT_GE(paints.size(), 1u);
  EXPECT_TRUE(SameRect(paints[0].update, paints[0].client));
  EXPECT_EQ(paints[0].fitPending, 1) << "a change of presence fits the restored window";
  EXPECT_EQ(paints[0].paintScale, 1) << "the whole window is painted with its scale";
}

// shrinking_drive.pc in the chart view: C: shrinks from the largest bar to half of D:'s (the top of
// the scale moves from 400,000 to 200,000), then stays, then shrinks again under the same scale.
// Where the scale moved or a bar got shorter the whole chart is painted with its scale, erased, so
// that no label of the old scale and no end of the old bar stays; a refresh that changes neither
// repaints the changed bars alone, as always.
TEST_F(RefreshCycle, AScaleThatMovesOrABarThatShrinksRepaintsTheWholeChart) {
  UseMachine("shrinking_drive.pc");
  WriteIni("[KOVA]\nChartDisplay=1\n");
  EXPECT_EQ(Run("watch\ncheck start\n"
                "mark rescaled\nwait 10000\ncheck rescaled\n"
                "mark steady\nwait 10000\ncheck steady\n"
                "mark shorter\nwait 10000\ncheck shorter\nsnapshot shorter.png\n"),
            0);
  struct Step {
    const char* name;
    int scaleMax;
    bool whole;
  } const steps[] = {
      {"rescaled", 200000, true},
      {"steady", 200000, false},
      {"shorter", 200000, true},
  };
  EXPECT_EQ(At("start").scaleMax, 400000);
  for (const Step& s : steps) {
    EXPECT_EQ(At(s.name).scaleMax, s.scaleMax) << s.name;
    const std::vector<PaintRecord> paints = PaintsAfter(s.name);
    ASSERT_EQ(paints.size(), 1u) << s.name;
    EXPECT_EQ(SameRect(paints[0].update, paints[0].client), s.whole) << s.name;
    EXPECT_EQ(paints[0].paintScale, s.whole ? 1 : 0) << s.name;
  }
  // The top of the scale as each paint that drew the scale labelled it: its last number.
  std::vector<std::string> tops;
  bool labelled = false;
  for (const auto& line : Trace()) {
    if (line[0] == "paint") {
      labelled = false;
    } else if (line[0] == "text" && line[1] == "window" &&
               line[6].find_first_not_of("0123456789") == std::string::npos) {
      if (!labelled)
        tops.emplace_back();
      labelled = true;
      tops.back() = line[6];
    }
  }
  EXPECT_EQ(tops, (std::vector<std::string>{"400000", "200000", "200000"}));

  // Where C:'s bar of 100,000 MB ended at 75,000 MB the box is empty now: the button face.
  platform::gdi::Surface desktop(1, 1);
  ASSERT_TRUE(platform::gdi::ReadPng(scratch_.Path() + "/shorter.png", &desktop));
  const RECT w = At("shorter").window;
  const int cw = static_cast<int>(w.right - w.left) - 10;
  const int ch = static_cast<int>(w.bottom - w.top) - 48;
  const int x = static_cast<int>(w.left) + 5 + 72 + 75000 * (cw - 72) / 200072;
  const int y = static_cast<int>(w.top) + 43 + 28 * ch / 80;  // the middle of row 1 of 2
  EXPECT_EQ(desktop.At(x, y), 0xC0C0C0u) << x << "," << y;
}

// D: is hidden in KOVA.INI and missing at the start. The refresh that finds it drops its mark and
// shows it at once: its row, its ticked menu item and the window fitted to three rows, all in that
// refresh, exactly as when D: is there from the start.
TEST_F(RefreshCycle, AHiddenDriveThatComesBackIsShownInTheRefreshThatFindsIt) {
  UseMachine("one_behind.pc");
  WriteIni("[KOVA]\nSkipDrive=D\n");
  StartAbsent('D');
  EXPECT_EQ(Run("check before\npresent D\nwait 10000\ncheck back\n"), 0);
  const Checkpoint back = At("back");
  const Checkpoint before = At("before");

  checkpoints.clear();
  platform::user::ResetForTest();
  ResetDriveTable();
  ResetWindowState();
  UseMachine("one_behind.pc");
  WriteIni("[KOVA]\n");
  EXPECT_EQ(Run("check there\n"), 0);
  const Checkpoint& there = At("there");

  EXPECT_EQ(before.lines[2].substr(0, 4), "  E:");
  EXPECT_TRUE(back.skipped.empty());
  for (int r = 1; r <= 5; ++r)
    EXPECT_EQ(back.lines[r].substr(0, 8), there.lines[r].substr(0, 8)) << "row " << r;
  EXPECT_EQ(back.lines[2].substr(0, 4), "  D:");
  ASSERT_EQ(back.drivesMenu.size(), 3u);
  EXPECT_EQ(back.drivesMenu[1].text, " &D: ");
  EXPECT_NE(back.drivesMenu[1].flags & MF_CHECKED, 0u) << "D: is shown";
  EXPECT_EQ(back.fitPending, 0);
  EXPECT_EQ(back.window.bottom - back.window.top, there.window.bottom - there.window.top);
  EXPECT_GT(back.window.bottom - back.window.top, before.window.bottom - before.window.top);
}

// Only a window of normal size is fitted to the table after a view switch, a change of presence
// or a drive toggle. Each case starts in the chart view (which leaves the flag as it was set) with
// the flag at its other value, so that every action is seen to set it.
TEST_F(RefreshCycle, OnlyAWindowOfNormalSizeIsFitted) {
  struct Start {
    std::string script;
    int showState;
    int fit;  // what each action sets
  } const starts[] = {
      {"maximize\n" + Command(IDM_CHART) + "restore", 0, 1},  // flag 0, normal size
      {Command(IDM_CHART) + "maximize", 2, 0},                // flag 1, maximized
      {Command(IDM_CHART) + "minimize", 1, 0},                // flag 1, minimized
  };
  const std::string actions[] = {
      Command(IDM_CHART) + Command(IDM_CHART),  // to the table and back to the chart
      "present D\nwait 10000",                  // D: arrives
      Command(IDM_DRIVE_C),                     // C: hidden
  };
  for (const Start& start : starts) {
    for (const std::string& action : actions) {
      checkpoints.clear();
      platform::user::ResetForTest();
      UseMachine("one_behind.pc");
      StartAbsent('D');
      EXPECT_EQ(Run(start.script + "\ncheck before\n" + action + "\ncheck after\n"), 0);
      SCOPED_TRACE(start.script + " / " + action);
      EXPECT_EQ(At("before").showState, start.showState);
      EXPECT_EQ(At("before").fitPending, 1 - start.fit);
      EXPECT_EQ(At("after").fitPending, start.fit);
    }
  }
}

// C: is under its free-space limit of 300 MB: every tick rings once, also while a modal dialog
// of the window is open; the scan at creation does not ring.
TEST_F(RefreshCycle, EveryTickRingsWhileADriveIsUnderALimitAlsoUnderAModalBox) {
  UseMachine("three_drives.pc");
  WriteIni("[KOVA]\nFreeC=300\n");
  EXPECT_EQ(Run("check start\nwait 10000\ncheck one\n" + MenuItem(IDM_UPDATE_RATE) +
                "wait 20000\ncheck boxed\nkey Escape\n"),
            0);
  EXPECT_EQ(At("start").beeps, 0);
  EXPECT_EQ(At("one").beeps, 1);
  EXPECT_EQ(At("boxed").beeps, 3);
  for (const auto& line : Trace("beep")) EXPECT_EQ(line[1], "0");
}

TEST_F(RefreshCycle, ARestoredWindowGetsItsCaptionBack) {
  UseMachine("three_drives.pc");
  EXPECT_EQ(Run("minimize\ncaption Ovametric Low\ncheck minimized\nrestore\ncheck restored\n"
                "maximize\ncheck maximized\n"),
            0);
  EXPECT_EQ(At("minimized").showState, 1);
  EXPECT_EQ(At("minimized").caption, "Ovametric Low");
  EXPECT_EQ(At("restored").showState, 0);
  EXPECT_EQ(At("restored").caption, "Ovametric");
  EXPECT_EQ(At("maximized").showState, 2);
}

}  // namespace
}  // namespace kova_test

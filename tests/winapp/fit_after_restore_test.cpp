// A window that was minimized or maximized while the table changed its lines comes back at the
// height that fits the new table; one restored with nothing changed comes back as it was.
#include <string>

#include "platform/user/session.h"
#include "survey/drive_table.h"
#include "tests/winapp/kova_session.h"
#include "winstate/window_state.h"

namespace kova_test {
namespace {

using FitAfterRestore = KovaSession;

int Height(const Checkpoint& c) {
  return static_cast<int>(c.window.bottom - c.window.top);
}

// one_behind.pc with D: absent at the start: C: and E:. Each change is made once in the normal
// state, where the window is fitted at once, and once while minimized or maximized, followed by a
// restore: both must leave the window equally high.
TEST_F(FitAfterRestore, ARestoredWindowFitsATableThatChangedMeanwhile) {
  struct Change {
    std::string script;
    const char* what;
  } const changes[] = {
      {"present D\nwait 10000\n", "D: came"},  // a row more
      {Command(IDM_DRIVE_C), "C: hidden"},     // a row fewer
      {Command(IDM_CHART) + "present D\nwait 10000\n" + Command(IDM_CHART),
       "D: came in the chart view"},
  };
  const char* const states[] = {"maximize\n", "minimize\n"};
  // A fresh window over the machine with D: absent.
  const auto fresh = [&] {
    checkpoints.clear();
    platform::user::ResetForTest();
    ResetDriveTable();
    ResetWindowState();
    UseMachine("one_behind.pc");
    StartAbsent('D');
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    fresh();
    ASSERT_EQ(Run("wait 1000\ncheck before\n" + change.script + "wait 1000\ncheck fitted\n"), 0);
    const int before = Height(At("before"));
    const int fitted = Height(At("fitted"));
    ASSERT_NE(fitted, before) << "the change gives the table another number of lines";

    for (const char* state : states) {
      SCOPED_TRACE(state);
      fresh();
      ASSERT_EQ(Run("wait 1000\ncheck before\n" + std::string(state) + change.script +
                    "check changed\nrestore\nwait 1000\ncheck restored\n"),
                0);
      EXPECT_EQ(Height(At("before")), before);
      EXPECT_EQ(At("changed").fitPending, 0) << "nothing is fitted while not of normal size";
      EXPECT_EQ(At("restored").showState, 0);
      EXPECT_EQ(Height(At("restored")), fitted);
      EXPECT_EQ(At("restored").window.top, At("before").window.top);
      EXPECT_EQ(At("restored").window.left, At("before").window.left);
    }
  }
}

// Restored with nothing changed, the window keeps its height and is painted once, as the restore
// itself asks; a refresh while minimized or maximized that finds the same drives changes nothing.
TEST_F(FitAfterRestore, ARestoreWithNothingChangedLeavesTheWindowAsItWas) {
  const std::string plain[] = {
      "maximize\n",
      "minimize\n",
      "maximize\nwait 10000\n",
      "minimize\nwait 10000\n",
  };
  for (const std::string& state : plain) {
    SCOPED_TRACE(state);
    checkpoints.clear();
    recordedPaints.clear();
    mark.clear();
    platform::user::ResetForTest();
    ResetDriveTable();
    ResetWindowState();
    UseMachine("one_behind.pc");
    ASSERT_EQ(Run("wait 1000\nwatch\ncheck before\n" + state +
                  "mark restored\nrestore\nwait 1000\ncheck restored\n"),
              0);
    EXPECT_EQ(At("restored").window.top, At("before").window.top);
    EXPECT_EQ(Height(At("restored")), Height(At("before")));
    EXPECT_EQ(At("restored").fitPending, 0);
    EXPECT_EQ(PaintsAfter("restored").size(), 1u);
  }
}

}  // namespace
}  // namespace kova_test

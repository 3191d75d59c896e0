// The rows that a refresh or a blink repaints are where the table draws them now, also after the
// window was maximized, minimized or restored and when drives came while it was.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/user/user.h"
#include "platform/user/session.h"
#include "survey/drive_table.h"
#include "tests/winapp/kova_session.h"
#include "winstate/window_state.h"

namespace kova_test {
namespace {

using Fields = std::vector<std::string>;

constexpr char kRed[] = "0000FF";
// E:'s figures once it has lost 10 MB: 140.0 MB free of 300.0 MB.
constexpr char kFreeOfE[] = "  140.0 MB";
constexpr char kPercentOfE[] = " 46.7%";
constexpr int kTextRightAligned = 2;  // TA_RIGHT of the trace's align field

// "place X Y": the main window moved there as its caption dragged by the mouse would move it.
bool Place(const std::string& arguments, std::string* error) {
  int x = 0, y = 0;
  if (std::sscanf(arguments.c_str(), "%d %d", &x, &y) != 2) {
    *error = "place needs X and Y";
    return false;
  }
  RECT r = {};
  GetWindowRect(MainWindow, &r);
  MoveWindow(MainWindow, x, y, r.right - r.left, r.bottom - r.top, TRUE);
  return true;
}

class RowRectsAfterResize : public KovaSession {
 protected:
  void SetUp() override {
    KovaSession::SetUp();
    platform::user::RegisterScriptCommand("place", Place);
  }
};

// one_behind.pc with D: absent at the start: C: and E:, E: under its free limit of 150 MB, so its
// free figure blinks red once a second. After the window changed, E: loses 10 MB: the refresh
// repaints its row red, the next one takes the colour back, and each blink repaints its figures.
// Each time E:'s new figures are drawn they must lie inside the paint's update rectangle, or the
// person goes on seeing the old picture there.
TEST_F(RowRectsAfterResize, ChangedAndBlinkingRowsAreRepaintedWhereTheyAreDrawnNow) {
  // To the chart and back to the table: the table fits the window where it stands.
  const std::string refit = Command(IDM_CHART) + Command(IDM_CHART);
  struct Case {
    std::string change;
    const char* what;
  } const cases[] = {
      {"", "the window as it opened"},
      {"maximize\n", "maximized"},
      {"place 0 0\n" + refit + "maximize\n", "fitted at the screen's left edge, then maximized"},
      {"place -200 0\n" + refit, "fitted half off the screen's left edge"},
      {"maximize\nrestore\n", "maximized and restored"},
      {"maximize\npresent D\nwait 10000\n", "D: came while maximized"},
      {"minimize\npresent D\nwait 10000\nrestore\n", "D: came while minimized"},
      {"maximize\npresent D\nwait 10000\nrestore\n", "D: came while maximized, then restored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    checkpoints.clear();
    // Each run starts as the program does, the window fitted to its table at its first paint.
    platform::user::ResetForTest(1024, 768);  // wide enough to move the table when maximized
    ResetDriveTable();
    ResetWindowState();
    FreshTrace();
    UseMachine("one_behind.pc");
    StartAbsent('D');
    WriteIni("[KOVA]\nFreeE=150\n");
    ASSERT_EQ(Run("wait 1000\n" + c.change + "trace-mark after\nfree E 140\nwait 20000\n" +
                  MenuItem(IDM_EXIT)),
              0);

    bool after = false;
    std::vector<int> update;  // left, top, right, bottom of the paint in progress
    int figures = 0, redFreeOfE = 0;
    for (const Fields& f : Trace()) {
      if (f[0] == "mark") {
        after = f[1] == "after";
      } else if (after && f[0] == "paint" && f[1] == "window") {
        update = {std::atoi(f[4].c_str()), std::atoi(f[5].c_str()), std::atoi(f[6].c_str()),
                  std::atoi(f[7].c_str())};
      } else if (after && f[0] == "text" && f[1] == "window" &&
                 (f[6] == kFreeOfE || f[6] == kPercentOfE)) {
        ASSERT_EQ(update.size(), 4u);
        ++figures;
        if (f[5] == kRed && f[6] == kFreeOfE)
          ++redFreeOfE;
        // Figures are drawn right-aligned: x is just behind their last pixel.
        ASSERT_EQ(std::stoi(f[4], nullptr, 16) & 6, kTextRightAligned);
        const int x = std::atoi(f[2].c_str()) - 1;
        const int y = std::atoi(f[3].c_str());
        EXPECT_TRUE(x >= update[0] && x < update[2] && y >= update[1] && y < update[3])
            << "\"" << f[6] << "\" at " << f[2] << "," << f[3] << " outside the update rectangle "
            << update[0] << "," << update[1] << " " << update[2] << "," << update[3];
      }
    }
    // The refresh's red row and five blinks in the alarm look, each with E:'s free figure red;
    // the blinks between draw it black.
    EXPECT_GE(redFreeOfE, 6);
    EXPECT_GE(figures, 2 * redFreeOfE);
  }
}

}  // namespace
}  // namespace kova_test

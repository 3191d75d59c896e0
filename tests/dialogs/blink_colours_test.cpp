// The alarm's blink ticks over the table view, read through the trace as a person sees them:
// two flagged drives blink different figures, each repaint covers one row's figures only.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/dialog_commands.h"
#include "survey/evaluate_thresholds.h"
#include "tests/views/main_window_fixture.h"
#include "winstate/window_state.h"

namespace {

using survey_test::SetLimits;
using survey_test::TenthsDisk;
using test_support::TraceFields;

constexpr char kRed[] = "0000FF";
constexpr char kBlack[] = "000000";

// One paint of the trace: its update rectangle and the figures it drew in each colour.
struct TracedPaint {
  std::string rect;  // "left top right bottom"
  std::vector<std::string> red;
  std::vector<std::string> black;
};

std::vector<TracedPaint> Paints(const std::vector<TraceFields>& lines) {
  std::vector<TracedPaint> paints;
  for (const TraceFields& f : lines) {
    if (f[0] == "paint" && f.size() == 8) {
      paints.push_back({f[4] + " " + f[5] + " " + f[6] + " " + f[7], {}, {}});
    } else if (f[0] == "text" && f.size() == 7 && !paints.empty()) {
      if (f[5] == kRed)
        paints.back().red.push_back(f[6]);
      else if (f[5] == kBlack)
        paints.back().black.push_back(f[6]);
    }
  }
  return paints;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& t : texts)
    if (t == text)
      return true;
  return false;
}

class BlinkColours : public views_test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Rows: C: 1, D: 2 under its free-space limit only, F: 3 under its percent limit only, G: 4.
    platform::SimMachine& machine = Use(platform::SimMachine{});
    TenthsDisk(machine, 'C', 100000, 50000);
    TenthsDisk(machine, 'D', 100000, 900);  // 90.0 MB free, 0.9%
    TenthsDisk(machine, 'F', 1000, 300);    // 30.0 MB free, 30.0%
    TenthsDisk(machine, 'G', 100000, 50000);
    OpenWindow();
    // The limits as the thresholds dialog sets them once the window runs.
    SetLimits(4, "100", "0");
    SetLimits(6, "0", "30");
    EvaluateThresholds();
    Paint();  // fits the window to the table
    Paint();
  }
  // The figures' part of a row as the table view placed it, within the client area.
  static std::string BlinkRect(int row) {
    const RECT r = WindowState.TableRowRects[row];
    RECT client;
    GetClientRect(MainWindow, &client);
    return std::to_string(WindowState.TableBlinkLeft) + " " + std::to_string(r.top) + " " +
           std::to_string(std::min(r.right, client.right)) + " " + std::to_string(r.bottom);
  }
};

TEST_F(BlinkColours, TwoFlaggedDrivesBlinkTheirOwnFigureRowByRow) {
  for (int phase : {1, 0, 1}) {
    SCOPED_TRACE(phase);
    RecordTrace();
    WARNBLINK(MainWindow, WM_TIMER, 2, 0);
    const std::vector<TracedPaint> paints = Paints(TraceLines());
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0].rect, BlinkRect(2));
    EXPECT_EQ(paints[1].rect, BlinkRect(3));
    // Each repaint draws its own row: D:'s free figure or F:'s percent figure blinks; the figure
    // beside it, under no limit, stays black in either phase.
    struct Row {
      const char* blinking;
      const char* black;
    } const rows[] = {{"   90.0 MB", "  0.9%"}, {" 30.0%", "   30.0 MB"}};
    for (size_t i = 0; i < paints.size(); ++i) {
      const TracedPaint& p = paints[i];
      if (phase == 1) {
        EXPECT_EQ(p.red, std::vector<std::string>{rows[i].blinking}) << i;
      } else {
        EXPECT_TRUE(p.red.empty()) << i;
        EXPECT_TRUE(Has(p.black, rows[i].blinking)) << i;
      }
      EXPECT_TRUE(Has(p.black, rows[i].black)) << i;
      EXPECT_FALSE(Has(p.black, rows[1 - i].black)) << i << ": the other row is left out";
    }
  }
}

}  // namespace

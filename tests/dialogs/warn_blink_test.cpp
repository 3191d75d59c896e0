// The alarm's blink tick on timer 2 of the main window: which rows it repaints and how, the
// phase, the caption while minimized, and nothing at all while no shown drive is under a limit.
#include <vector>

#include "dialogs/dialog_commands.h"
#include "survey/scan_drives.h"
#include "tests/dialogs/program_dialogs.h"
#include "winstate/window_state.h"

namespace dialog_test {
namespace {

using survey_test::SetLimits;
using survey_test::TenthsDisk;

struct Paint {
  RECT rect;
  BOOL erase;
  int paintScale;
  int blinkPhase;
  bool operator==(const Paint& o) const {
    return rect.left == o.rect.left && rect.top == o.rect.top && rect.right == o.rect.right &&
           rect.bottom == o.rect.bottom && erase == o.erase && paintScale == o.paintScale &&
           blinkPhase == o.blinkPhase;
  }
};
std::ostream& operator<<(std::ostream& out, const Paint& p) {
  return out << "{" << p.rect.left << "," << p.rect.top << "," << p.rect.right << ","
             << p.rect.bottom << " erase " << p.erase << " scale " << p.paintScale << " phase "
             << p.blinkPhase << "}";
}

std::vector<Paint> paints;
WindowProc ownerProc = nullptr;

LRESULT RecordPaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT)
    return CallWindowProc(ownerProc, hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  paints.push_back(Paint{ps.rcPaint, ps.fErase, WindowState.PaintScale, WindowState.BlinkPhase});
  EndPaint(hwnd, &ps);
  return 0;
}

RECT TableRow(int row) {
  return RECT{4, 20 * row, 420, 20 * row + 18};
}
RECT ChartRow(int row) {
  return RECT{30 + 50 * row, 40, 70 + 50 * row, 300};
}
constexpr int kBlinkLeft = 250;

class Alarm : public ProgramDialogs {
 protected:
  void SetUp() override {
    ProgramDialogs::SetUp();
    paints.clear();
    HWND main = TheProbe().owner;
    ownerProc = SetWindowProc(main, RecordPaints);
    ASSERT_NE(SetTimer(main, 2, 1000, WARNBLINK), 0u);
    for (int row = 0; row < kReportRows; ++row) {
      WindowState.TableRowRects[row] = TableRow(row);
      WindowState.ChartRowRects[row] = ChartRow(row);
    }
    WindowState.TableBlinkLeft = kBlinkLeft;

    // Rows: C: 1, D: 2 (under its free-space limit), F: 3 (under its percent limit), G: 4.
    platform::SimMachine machine;
    TenthsDisk(machine, 'C', 100000, 50000);
    TenthsDisk(machine, 'D', 100000, 900);  // 90.0 MB, 0.9%
    TenthsDisk(machine, 'F', 1000, 300);    // 30.0 MB, 30.0%
    TenthsDisk(machine, 'G', 100000, 50000);
    for (int d = 1; d <= kLastDrive; ++d) SetLimits(d, "0", "0");
    SetLimits(4, "100", "0");
    SetLimits(6, "0", "30");
    ScanMachine(machine);
    ASSERT_EQ(DriveTable.UnderFreeLimit[4], 1);
    ASSERT_EQ(DriveTable.UnderPercentLimit[4], 0);
    ASSERT_EQ(DriveTable.UnderFreeLimit[6], 0);
    ASSERT_EQ(DriveTable.UnderPercentLimit[6], 1);
    // Paints of the window's first showing are not the alarm's.
    RefreshTicksOver(100);
    paints.clear();
  }
  static Paint Figures(int row, int phase) {
    RECT r = TableRow(row);
    r.left = kBlinkLeft;
    return Paint{r, FALSE, 0, phase};
  }
  static std::string Caption() {
    char text[64] = {};
    GetWindowText(TheProbe().owner, text, sizeof text);
    return text;
  }
};

TEST_F(Alarm, EachTickRepaintsTheFiguresOfTheFlaggedRowsOneAtATime) {
  std::vector<int> phases;
  for (int tick = 0; tick < 3; ++tick) {
    RefreshTicksOver(1000);
    phases.push_back(WindowState.BlinkPhase);
    EXPECT_EQ(WindowState.PaintScale, 1);
  }
  EXPECT_EQ(phases, (std::vector<int>{1, 0, 1}));
  // Each row is painted by itself, before the next is invalidated: two paints a tick, never
  // their union, never erased, never with the scale.
  const std::vector<Paint> expected = {Figures(2, 1), Figures(3, 1), Figures(2, 0),
                                       Figures(3, 0), Figures(2, 1), Figures(3, 1)};
  EXPECT_EQ(paints, expected);
  EXPECT_EQ(Caption(), "Ovametric");
}

TEST_F(Alarm, TheChartViewRepaintsTheFlaggedBarsWhole) {
  WindowState.ChartMode = 1;
  RefreshTicksOver(1000);
  const std::vector<Paint> expected = {Paint{ChartRow(2), FALSE, 0, 1},
                                       Paint{ChartRow(3), FALSE, 0, 1}};
  EXPECT_EQ(paints, expected);
}

TEST_F(Alarm, WhileMinimizedTheCaptionBlinksAndNoRowIsRepainted) {
  WindowState.ShowState = 1;
  std::vector<std::string> captions;
  for (int tick = 0; tick < 4; ++tick) {
    RefreshTicksOver(1000);
    captions.push_back(Caption());
  }
  EXPECT_EQ(captions,
            (std::vector<std::string>{"Ovametric Low", "Ovametric", "Ovametric Low", "Ovametric"}));
  EXPECT_TRUE(paints.empty());
}

TEST_F(Alarm, SkippingTheFlaggedDrivesStopsTheBlinking) {
  // D: hidden and the drives rescanned, as a Drives menu toggle does: F: moves up to row 2.
  DriveTable.Skipped[4] = 1;
  ScanDrives();
  EXPECT_EQ(DriveTable.UnderFreeLimit[4], 0);
  RefreshTicksOver(1000);
  EXPECT_EQ(paints, std::vector<Paint>{Figures(2, 1)});
  // With F: hidden too nothing is flagged: the phase stays where it was and nothing is painted.
  DriveTable.Skipped[6] = 1;
  ScanDrives();
  paints.clear();
  RefreshTicksOver(3000);
  EXPECT_EQ(WindowState.BlinkPhase, 1);
  EXPECT_TRUE(paints.empty());
}

TEST_F(Alarm, WithoutAnyLimitTheTimerTicksWithoutEffect) {
  for (int d = 1; d <= kLastDrive; ++d) SetLimits(d, "0", "0");
  ScanDrives();
  WindowState.ShowState = 1;
  RefreshTicksOver(3000);
  WindowState.ShowState = 0;
  RefreshTicksOver(3000);
  EXPECT_EQ(WindowState.BlinkPhase, 0);
  EXPECT_TRUE(paints.empty());
  EXPECT_EQ(Caption(), "Ovametric");
}

TEST_F(Alarm, BlinkingGoesOnWhileADialogIsOpen) {
  RunCommand(RunAboutDialog, "wait 3000\nkey Escape\n");
  int blinkPaints = 0;
  for (const Paint& p : paints)
    if (p.paintScale == 0)
      ++blinkPaints;
  EXPECT_EQ(blinkPaints, 6);  // three ticks, two rows each
}

}  // namespace
}  // namespace dialog_test

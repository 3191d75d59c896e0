// What the window does while the survey waits for a slow drive: it paints what it owes, and
// leaves commands and input queued for after the scan, where they cannot start a scan inside it.
#include "winapp/drive_wait_service.h"

#include <string>

#include "platform/user/session.h"
#include "tests/winapp/kova_session.h"
#include "winapp/menu_commands.h"
#include "winstate/window_state.h"

namespace kova_test {
namespace {

int paintsBefore = 0;
int paintsAfter = 0;
int chartBefore = -1;
int chartAfter = -1;

// "drive-wait": the window is owed a paint and has a command queued when a drive wait begins.
bool DriveWait(const std::string&, std::string*) {
  InvalidateRect(MainWindow, nullptr, TRUE);
  PostMessage(MainWindow, WM_COMMAND, kCmdChart, 0);
  paintsBefore = static_cast<int>(CurrentSession().recordedPaints.size());
  chartBefore = WindowState.ChartMode;
  ServeWindowWhileDrivesWait();
  paintsAfter = static_cast<int>(CurrentSession().recordedPaints.size());
  chartAfter = WindowState.ChartMode;
  return true;
}

using DriveWaitService = KovaSession;

TEST_F(DriveWaitService, PaintsWhatItOwesAndLeavesCommandsForAfterTheScan) {
  UseMachine("three_drives.pc");
  platform::user::RegisterScriptCommand("drive-wait", DriveWait);
  EXPECT_EQ(Run("watch\ndrive-wait\ncheck end\nstop\n"), 0);
  EXPECT_EQ(paintsAfter - paintsBefore, 1);
  EXPECT_EQ(chartAfter, chartBefore);
  // The command was served afterwards, by the message loop.
  EXPECT_TRUE(At("end").chartChecked);
}

}  // namespace
}  // namespace kova_test

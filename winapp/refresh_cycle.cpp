#include "winapp/refresh_cycle.h"

#include <cstring>

#include "platform/user/user.h"
#include "survey/drive_table.h"
#include "survey/scan_drives.h"
#include "views/chart_view.h"
#include "winapp/drives_menu.h"
#include "winapp/low_space_notices.h"
#include "winapp/machine_fault_box.h"
#include "winapp/row_compare.h"
#include "winstate/window_state.h"

namespace {

constexpr uint16_t kWentDown = 1;
constexpr uint16_t kWentUpOrSame = 2;
constexpr int kSymbolColumn = 0;
constexpr int kLetterColumn = 2;

const RECT& RowRect(int r) {
  return WindowState.ChartMode == 1 ? WindowState.ChartRowRects[r] : WindowState.TableRowRects[r];
}

// Table rows are erased behind their text; chart rows are drawn over whole.
BOOL RowErases() {
  return WindowState.ChartMode == 1 ? FALSE : TRUE;
}

void MarkChangedRow(HWND window, int r) {
  const char* before = WindowState.PreviousLines[r];
  const char* now = ReportLines[r];
  InvalidateRect(window, &RowRect(r), RowErases());
  WindowState.PaintScale = 0;
  WindowState.RowChange[0] = 1;
  uint16_t mark = CompareRowFigures(before, now) < 0 ? kWentDown : kWentUpOrSame;
  // Another drive or another kind of drive in this row now: nothing to compare it with.
  if (before[kSymbolColumn] != now[kSymbolColumn] || before[kLetterColumn] != now[kLetterColumn])
    mark = 0;
  WindowState.RowChange[r] = mark;
}

// Marks and invalidates every row whose text differs from the lines before the refresh.
void MarkChangedRows(HWND window) {
  for (int r = 0; r < kReportRows; ++r)
    if (std::strcmp(ReportLines[r], WindowState.PreviousLines[r]) != 0)
      MarkChangedRow(window, r);
}

bool PresenceChanged() {
  return std::memcmp(DriveTable.PresentNow, DriveTable.PresentBefore,
                     sizeof DriveTable.PresentNow) != 0;
}

}  // namespace

void RunRefreshCycle(HWND window) {
  // The rows marked by the tick before lose their colour in this tick's repaint.
  if (WindowState.RowChange[0] != 0) {
    WindowState.PaintScale = 0;
    for (int r = 0; r < kReportRows; ++r)
      if (WindowState.RowChange[r] != 0)
        InvalidateRect(window, &RowRect(r), FALSE);
  }
  std::memset(WindowState.RowChange, 0, sizeof WindowState.RowChange);
  std::memcpy(WindowState.PreviousLines, ReportLines, sizeof WindowState.PreviousLines);
  static_assert(sizeof WindowState.PreviousLines == sizeof ReportLines);

  ScanDrives();

  MarkChangedRows(window);

  // Bars painted over one by one cannot take back a scale whose top moved or the end of a bar
  // that got shorter: the old labels and the old bar would stay. The whole chart is drawn again.
  if (WindowState.ChartMode == 1 && ChartNeedsWholeRepaint()) {
    WindowState.PaintScale = 1;
    InvalidateRect(window, nullptr, TRUE);
  }

  if (PresenceChanged()) {
    // A drive that came or went loses its skip mark.
    bool shownAgain = false;
    for (int d = 1; d <= kLastDrive; ++d) {
      if (DriveTable.PresentNow[d] != DriveTable.PresentBefore[d]) {
        shownAgain = shownAgain || (DriveTable.Skipped[d] != 0 && DriveTable.PresentNow[d] == 1);
        DriveTable.Skipped[d] = 0;
      }
    }
    // The scan passed over a drive that came back with a skip mark. Scanned again now that it is
    // shown, it has its row in the lines that this refresh's menu, fit and repaint go by;
    // otherwise the row would appear at a later refresh that fits nothing, and the table would
    // be drawn in a window too short for it.
    if (shownAgain) {
      std::memset(WindowState.RowChange, 0, sizeof WindowState.RowChange);
      ScanDrives();
      MarkChangedRows(window);
    }
    BuildDrivesMenu(window);
    FitWindowAfterChange();
    WindowState.PaintScale = 1;
    InvalidateRect(window, nullptr, TRUE);
  }
  std::memcpy(DriveTable.PresentBefore, DriveTable.PresentNow, sizeof DriveTable.PresentBefore);

  UpdateWindow(window);
  WindowState.PaintScale = 1;
  NoticeLowSpace();
  if (AnyUnderFree() != 0 || AnyUnderPercent() != 0)
    MessageBeep(0);
  TellMachineFault(window);
}

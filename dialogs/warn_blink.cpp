// The alarm's blink tick, once a second on timer 2: while a shown drive is under one of its
// limits, the marks of the flagged drives change between their two looks. Only the flagged rows
// are repainted, one at a time, and in the table view only their figures; while the window is
// minimized the caption blinks instead.
#include "dialogs/dialog_commands.h"
#include "survey/drive_table.h"
#include "survey/shown_rows.h"
#include "winstate/app_names.h"
#include "winstate/window_state.h"

namespace {

constexpr char kAlarmCaption[] = "Ovametric Low";

void RepaintWithoutScale(HWND window, const RECT& rect) {
  WindowState.PaintScale = 0;
  InvalidateRect(window, &rect, FALSE);
  UpdateWindow(window);
  WindowState.PaintScale = 1;
}

}  // namespace

LRESULT WARNBLINK(HWND window, UINT, UINT, DWORD) {
  if (!AnyUnderFree() && !AnyUnderPercent())
    return 1;
  WindowState.BlinkPhase = WindowState.BlinkPhase == 0 ? 1 : 0;

  if (WindowState.ShowState == 1) {
    SetWindowText(window, WindowState.BlinkPhase == 1 ? kAlarmCaption : kCaption);
    return 1;
  }

  for (int d = kFirstSurveyedDrive; d <= kLastDrive; ++d) {
    const int row = ShownRowOf(d);
    if (row == 0 || (!DriveTable.UnderFreeLimit[d] && !DriveTable.UnderPercentLimit[d]))
      continue;
    RECT rect;
    if (WindowState.ChartMode) {
      rect = WindowState.ChartRowRects[row];
    } else {
      rect = WindowState.TableRowRects[row];
      rect.left = WindowState.TableBlinkLeft;
    }
    RepaintWithoutScale(window, rect);
  }
  return 1;
}

// The state of the main window that the views, the alarm and the dialogs share: one instance of
// each, global for the whole run, as the window procedure sets it up.
#pragma once

#include <cstdint>

#include "platform/base/windows_types.h"
#include "platform/gdi/gdi.h"
#include "survey/report_format.h"

inline constexpr int kTypeBitmapCount = 9;

// The chart as a paint lays it out from the drive table: the shown drives, the largest bar (the
// width of the mapping), the top of the scale and each row's bar end, all in whole megabytes.
struct ChartLayout {
  int count = 0;
  int maxMegabytes = 0;
  int scaleMax = 0;
  int barEnds[kReportRows] = {};  // by row; 0 and the rows past count unused
};

struct WindowStateData {
  uint16_t ChartMode = 0;         // 1: chart view; 0: table view; the check of "&Chart"
  uint16_t AlwaysOnTop = 0;       // topmost; the check of "&Always On Top"
  uint16_t FitWindowPending = 1;  // the next screen table paint fits the window's height
  uint16_t FitOnRestore = 0;      // the table changed while minimized or maximized: fit on restore
  uint16_t PaintScale = 1;        // 0 while a repaint serves only changed rows
  uint16_t ShowState = 0;         // 1 minimized, 2 maximized, 0 otherwise
  uint16_t BlinkPhase = 0;        // which of the two looks the alarm marks have; 1 the alarm look
  char PreviousLines[kReportRows][kReportRowBytes] = {};
  uint16_t RowChange[kReportRows] = {};  // 0, 1 went down, 2 went up or same; entry 0: any row
  // The band of each report row across the client area as the view last drew or fitted it; the
  // refresh and the blink repaint single rows through them.
  RECT TableRowRects[kReportRows] = {};
  RECT ChartRowRects[kReportRows] = {};
  int16_t TableBlinkLeft = 0;
  // The chart as its last paint that showed a drive laid it out; count 0 before any.
  ChartLayout PaintedChart = {};
  // The refresh interval in seconds as text, up to two digits, as the configuration holds it;
  // the refresh timer, the update-rate dialog and the save command convert or write it.
  char UpdateRate[3] = "10";
  HPEN WidePen = nullptr;      // solid, 2 pixels, black
  HPEN DashPen = nullptr;      // dashed, one pixel, black
  HBRUSH FaceBrush = nullptr;  // COLOR_BTNFACE as it was at window creation
  // HARDDSK, CDROM, REMOTE, FLOPPY, DRIVER, RAM, JOINED, SUBST, STACKER, in this order.
  HBITMAP TypeBitmaps[kTypeBitmapCount] = {};
};

extern WindowStateData WindowState;

// The instance handle and the main window, kept for the whole run.
extern HINSTANCE AppInstance;
extern HWND MainWindow;

// The drives present, the drives shown or the view changed: a window of normal size is fitted to
// the table at its next table paint, one minimized or maximized when it is restored.
void FitWindowAfterChange();

// Back to the state of a program start (drawing objects are not deleted: tests reset the layers).
void ResetWindowState();

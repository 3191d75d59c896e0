#include "views/table_view.h"

#include <algorithm>
#include <cstring>

#include "platform/user/user.h"
#include "survey/drive_table.h"
#include "survey/report_lines.h"
#include "views/panels.h"
#include "views/stretched_bitmap.h"
#include "views/view_measures.h"
#include "winstate/window_state.h"

namespace {

// The second line of a printed page's heading, under the program's name.
constexpr char kCreditLine[] = "Drive space report by the Ovametric developers";

// The rows 1 to n of the shown drives end at the first empty row; the empty row and the Total
// line behind it stay inside the report.
bool IsDriveRow(int r) {
  return r < kReportRows - 2 && ReportLines[r][0] != '\0';
}

// Whether a line of text at height y meets what the paint has to draw: a row outside the update
// region is skipped whole, which keeps a repaint of single rows to their cost.
bool LineVisible(HDC hdc, int y, int height) {
  const RECT band = {-32768, y, 32767, y + height};
  return RectVisible(hdc, &band) != FALSE;
}

// A rule of the 2-unit pen, left out where it does not meet the update region.
void Rule(HDC hdc, int x, int y, int length) {
  if (!LineVisible(hdc, y - 2, 5))
    return;
  MoveTo(hdc, x, y);
  LineTo(hdc, x + length, y);
}

// Characters first to last (both included) of a line, as far as the line reaches, aligned at x.
void DrawColumns(HDC hdc, int x, int y, UINT align, const char* line, int first, int last) {
  const int length = static_cast<int>(std::strlen(line));
  if (length <= first)
    return;
  SetTextAlign(hdc, align | TA_TOP);
  // Since `last` is included, the end is last + 1 or the line's length: columns 5 to 15 of a
  // 10-character line give 10 - 5 = 5 characters.
  TextOut(hdc, x, y, line + first, (last < length ? last + 1 : length) - first);
}

void DrawSpan(HDC hdc, int x, int y, const char* line, FigureSpan span) {
  SetTextAlign(hdc, TA_RIGHT | TA_TOP);
  TextOut(hdc, x, y, line + span.begin, span.end - span.begin);
}

// Under a limit the figure blinks: red in phase 1, black in phase 0.
void SetLimitColour(HDC hdc, uint16_t underLimit) {
  // With the flag clear the current colour stays, so a figure can keep the row's change colour.
  if (underLimit != 0)
    SetTextColor(hdc, WindowState.BlinkPhase == 1 ? kTextRed : kTextBlack);
}

// The band of report row r that a refresh or a blink repaints: the line at height y, across the
// client area of `width`.
void KeepRowRect(int r, int y, int lh, int width) {
  WindowState.TableRowRects[r] = RECT{0, y, width, y + lh};
}

// Gives TableRowRects the rows as the next paint will draw them and makes the window exactly as
// high as the table; draws nothing.
void FitWindow(int dy, int lh, int width) {
  RECT r = {};
  GetWindowRect(MainWindow, &r);
  int y = Inch(0.53125, dy) + lh;
  int row = 1;
  for (; IsDriveRow(row); ++row) {
    KeepRowRect(row, y, lh, width);
    y += lh;
  }
  if (row == 1)
    y += lh;  // room for "No Drives Selected!"
  const int top = y + Inch(0.1575, dy);
  KeepRowRect(row + 1, top, lh, width);
  y = top + lh;
  const int needed = y + Inch(0.825, dy);  // caption, menu bar and borders included
  if (r.top + needed == r.bottom) {
    WindowState.FitWindowPending = 0;
    InvalidateRect(MainWindow, nullptr, FALSE);
    UpdateWindow(MainWindow);
  } else {
    MoveWindow(MainWindow, r.left, r.top, r.right - r.left, needed, TRUE);
    WindowState.FitWindowPending = 0;
  }
}

}  // namespace

void DrawTableView(HDC hdc, int width, int onScreen) {
  const int dx = GetDeviceCaps(hdc, LOGPIXELSX);
  const int dy = GetDeviceCaps(hdc, LOGPIXELSY);
  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  const int th = tm.tmHeight;
  const int lh = tm.tmHeight + tm.tmExternalLeading;
  const int acw = tm.tmAveCharWidth;
  SelectObject(hdc, WindowState.WidePen);

  const int w = Inch(4.23, dx);
  const int x0 = static_cast<int>(width - 4.23 * dx) / 2;
  const int x1 = x0 + Inch(0.15, dx);
  const int g = Inch(0.0625, dy);
  const int d = Inch(0.03125, dy);

  int y = Inch(0.25, dy);
  if (onScreen != 0) {
    WindowState.TableBlinkLeft = static_cast<int16_t>(x1 + Inch(2.1875, dx));
  } else {
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    const int hx = x0 + Inch(2.115, dx);
    y += Inch(0.5, dy);
    TextOut(hdc, hx, y, "Ovametric", 9);
    const int h = static_cast<int>(1.5 * lh);
    y += h;
    TextOut(hdc, hx, y, kCreditLine, static_cast<int>(sizeof kCreditLine - 1));
    y += h;
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
  }

  if (WindowState.FitWindowPending != 0) {
    FitWindow(dy, lh, width);
    return;
  }

  y += g;
  Rule(hdc, x0, y, w);
  y += d;
  Rule(hdc, x0, y, w);

  y += g;
  const int lineHeight = std::max(lh, th);  // what a line of text covers
  if (LineVisible(hdc, y, lineHeight)) {
    const char* header = ReportLines[0];
    const int h1 = x0 + Inch(0.125, dx);
    const int h2 = h1 + Inch(1.5, dx);
    const int h3 = h2 + Inch(1.03125, dx);
    DrawColumns(hdc, h1, y, TA_LEFT, header, 2, 6);                        // "Drive"
    DrawColumns(hdc, h2, y, TA_LEFT, header, 22, 26);                      // "Total"
    DrawColumns(hdc, h3, y, TA_LEFT, header, 37, 40);                      // "Free"
    DrawColumns(hdc, h3 + Inch(0.84375, dx), y, TA_LEFT, header, 49, 53);  // "%Free"
  }

  y += lh + g;
  Rule(hdc, x0, y, w);
  y += g;

  const int c1 = x1 + Inch(0.25, dx);
  const int c2 = c1 + Inch(0.0625, dx);
  const int c3 = c2 + Inch(1.875, dx);
  const int c4 = c3 + dx;
  const int c5 = c4 + Inch(0.75, dx);
  int r = 1;
  for (; IsDriveRow(r); ++r) {
    // Every screen paint keeps the rows where it draws them: a maximize or a move changes the
    // client area, and drives that come while the window is minimized or maximized get no fit
    // before the window is restored.
    if (onScreen != 0)
      KeepRowRect(r, y, lh, width);
    // Every row ends in black and left/top alignment, so a row left out changes nothing after it.
    if (!LineVisible(hdc, y, lineHeight)) {
      y += lh;
      continue;
    }
    const char* line = ReportLines[r];
    const int letter = static_cast<unsigned char>(line[2]) - 64;
    const bool hasLimits = letter >= 1 && letter <= kLastDrive;
    const uint16_t underFree = hasLimits ? DriveTable.UnderFreeLimit[letter] : 0;
    const uint16_t underPercent = hasLimits ? DriveTable.UnderPercentLimit[letter] : 0;
    const LineFigures figures = LineFigureSpans(line);

    HBITMAP picture = TypeBitmapOf(line[0]);
    if (picture != nullptr)
      DrawStretchedBitmap(hdc, picture, x0, y + static_cast<int>(0.05 * th),
                          static_cast<int>(3.25 * acw), static_cast<int>(0.9 * th));
    COLORREF change = kTextBlack;
    if (ChangeColour(WindowState.RowChange[r], &change))
      SetTextColor(hdc, change);

    DrawColumns(hdc, c1, y, TA_RIGHT, line, 2, 3);  // letter and colon
    DrawColumns(hdc, c2, y, TA_LEFT, line, 5, 15);  // volume label
    DrawSpan(hdc, c3, y, line, figures.total);
    SetLimitColour(hdc, underFree);
    DrawSpan(hdc, c4, y, line, figures.free);
    if (underFree != 0)
      SetTextColor(hdc, kTextBlack);
    SetLimitColour(hdc, underPercent);
    DrawSpan(hdc, c5, y, line, figures.percent);

    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    y += lh;
    if (underPercent != 0 || WindowState.RowChange[r] != 0)
      SetTextColor(hdc, kTextBlack);
  }
  if (r == 1) {
    TextOut(hdc, x0, y, kNoDrivesText, static_cast<int>(sizeof kNoDrivesText - 1));
    y += lh;
  }

  y += g;
  Rule(hdc, x0, y, w);
  y += d;
  Rule(hdc, x0, y, w);
  y += g;

  if (onScreen != 0)
    KeepRowRect(r + 1, y, lh, width);
  if (LineVisible(hdc, y, lineHeight)) {
    const char* total = ReportLines[r + 1];
    const LineFigures totals = LineFigureSpans(total);
    const int t1 = x1 + Inch(0.125, dx);
    const int t2 = t1 + Inch(2.0625, dx);
    const int t3 = t2 + dx;
    DrawColumns(hdc, t1, y, TA_LEFT, total, 2, 7);  // "Total:"
    DrawSpan(hdc, t2, y, total, totals.total);
    DrawSpan(hdc, t3, y, total, totals.free);
    DrawSpan(hdc, t3 + Inch(0.75, dx), y, total, totals.percent);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
  }

  y += lh + g;
  Rule(hdc, x0, y, w);
  y += g;

  if (onScreen == 0)
    return;
  RECT frame;
  frame.left = x0 - Inch(0.125, dx);
  frame.top = Inch(0.1875, dy);
  frame.right = frame.left + Inch(0.25, dx) + Inch(4.23, dx);
  frame.bottom = y + Inch(0.1, dy);
  DrawPanel(hdc, frame, 4, kPanelRaised);
}

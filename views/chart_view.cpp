#include "views/chart_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/user/user.h"
#include "survey/drive_table.h"
#include "views/panels.h"
#include "views/stretched_bitmap.h"
#include "views/view_measures.h"
#include "winstate/window_state.h"

int ScaleMax = 0;

namespace {

constexpr uint64_t kBytesPerWholeMegabyte = 1024000;
// Bars are measured in whole megabytes in the logical space of the mapping. Counts beyond this
// (about 550 TB) stop here, so that two segments side by side and the scale stay inside the
// range of logical coordinates.
constexpr uint64_t kMostMegabytes = uint64_t{1} << 29;

constexpr COLORREF kUsedColour = 0xFF0000;    // blue
constexpr COLORREF kFreeColour = 0x00BF00;    // green
constexpr COLORREF kPackedColour = 0x0000FF;  // red

constexpr int kRowPitch = 20;   // logical units per drive row
constexpr int kBarHeight = 16;  // of a bar, from the top of its row
constexpr int kAxisTop = 16;

int WholeMegabytes(uint64_t bytes) {
  return static_cast<int>(std::min(bytes / kBytesPerWholeMegabyte, kMostMegabytes));
}

bool IsShown(int d) {
  return DriveTable.PresentNow[d] != 0 && DriveTable.Skipped[d] == 0;
}

int TextWidth(HDC hdc, const char* text, int count) {
  SIZE size = {0, 0};
  GetTextExtentPoint(hdc, text, count, &size);
  return static_cast<int>(size.cx);
}

void DrawLabel(HDC hdc, int x, int y, const char* text) {
  TextOut(hdc, x, y, text, static_cast<int>(std::char_traits<char>::length(text)));
}

// Fills a rectangle with a colour through an opaque text call without text, so that no brush is
// made per paint; the background goes back to the button face.
void Fill(HDC hdc, const RECT& rect, COLORREF colour) {
  SetBkColor(hdc, colour);
  ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &rect, "", 0, nullptr);
  SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
}

// The mapping the context had when the chart began, and the chart's own: megabytes across the
// window right of the left margin, kRowPitch units a row down its whole height.
struct Mapping {
  int mode;
  SIZE windowExtent;
  SIZE viewportExtent;
  POINT viewportOrigin;
};

Mapping Remember(HDC hdc) {
  Mapping m = {GetMapMode(hdc), {}, {}, {}};
  GetWindowExtEx(hdc, &m.windowExtent);
  GetViewportExtEx(hdc, &m.viewportExtent);
  GetViewportOrgEx(hdc, &m.viewportOrigin);
  return m;
}

void Restore(HDC hdc, const Mapping& m) {
  SetMapMode(hdc, m.mode);
  SetWindowExtEx(hdc, static_cast<int>(m.windowExtent.cx), static_cast<int>(m.windowExtent.cy),
                 nullptr);
  SetViewportExtEx(hdc, static_cast<int>(m.viewportExtent.cx),
                   static_cast<int>(m.viewportExtent.cy), nullptr);
  SetViewportOrgEx(hdc, static_cast<int>(m.viewportOrigin.x), static_cast<int>(m.viewportOrigin.y),
                   nullptr);
}

void SetChartMapping(HDC hdc, int maxMegabytes, int count, int leftMargin) {
  RECT client = {};
  GetClientRect(MainWindow, &client);
  SetMapMode(hdc, MM_ANISOTROPIC);
  SetWindowExtEx(hdc, maxMegabytes + leftMargin, (count + 2) * kRowPitch, nullptr);
  SetViewportExtEx(hdc, static_cast<int>(client.right) - leftMargin,
                   static_cast<int>(client.bottom), nullptr);
  SetViewportOrgEx(hdc, leftMargin, 0, nullptr);
}

RECT ToDevice(HDC hdc, int left, int top, int right, int bottom) {
  POINT corners[2] = {{left, top}, {right, bottom}};
  LPtoDP(hdc, corners, 2);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

POINT ToDevice(HDC hdc, int x, int y) {
  POINT p = {x, y};
  LPtoDP(hdc, &p, 1);
  return p;
}

// The bar of drive d ends after its used, free and compressed-volume segments.
int BarEnd(int d) {
  const uint64_t totalBytes = DriveTable.TotalBytes[d];
  const uint64_t freeBytes = DriveTable.FreeBytes[d];
  int end = 0;
  if (totalBytes != freeBytes)
    end = WholeMegabytes(totalBytes) - WholeMegabytes(freeBytes);
  if (freeBytes != 0)
    end += WholeMegabytes(freeBytes);
  if (DriveTable.PackedBytes[d] != 0)
    end += WholeMegabytes(DriveTable.PackedBytes[d]);
  return end;
}

void DrawNoDrives(HDC hdc, int dx, int dy, int th, int cw, int ch) {
  const int e = TextWidth(hdc, kNoDrivesText, static_cast<int>(sizeof kNoDrivesText - 1));
  DrawLabel(hdc, (cw - e) / 2, ch / 2, kNoDrivesText);
  RECT box;
  box.left = (cw - e) / 2 - Inch(0.125, dx);
  box.top = ch / 2 - Inch(0.125, dy);
  box.right = (e + cw) / 2 + Inch(0.125, dx);
  box.bottom = ch / 2 + Inch(0.125, dy) + th;
  DrawPanel(hdc, box, 4, kPanelRaised);
}

// Where the labels of the ticks stand, in device units: each centred on its tick, the last kept
// inside the client area. Neighbours need at least `gap` between them (a blank's width, so that
// two numbers never read as one); where they would come closer, only every second or fifth tick is
// labelled, or only the first and the last; these two always are, the first moved left of the last
// when nothing else keeps them apart.
struct ScaleLabels {
  int stride = 1;       // every stride-th tick has its label
  int centre[11] = {};  // as the centred text is drawn: its left edge plus half its width
};

ScaleLabels PlaceLabels(const int (&tick)[11], const int (&width)[11], int clientWidth, int gap,
                        bool allAtZero) {
  ScaleLabels placed;
  int left[11];
  for (int i = 0; i <= 10; ++i) left[i] = tick[i] - width[i] / 2;
  // Without bytes every tick stands at 0 and each is labelled 0, one over the other, as always.
  if (!allAtZero)
    left[10] = std::min(left[10], clientWidth - width[10]);
  auto apart = [&](int a, int b) { return left[a] + width[a] + gap <= left[b]; };
  for (const int stride : {1, 2, 5, 10}) {
    placed.stride = stride;
    if (allAtZero)
      break;
    if (stride == 10 && !apart(0, 10))
      left[0] = std::max(0, std::min(left[0], left[10] - gap - width[0]));
    bool fits = true;
    for (int i = 0; i < 10; i += stride) fits = fits && apart(i, i + stride);
    if (fits)
      break;
  }
  for (int i = 0; i <= 10; ++i) placed.centre[i] = left[i] + width[i] / 2;
  return placed;
}

// The dashed lines and labels of the eleven ticks; the first and last stand on the axis box's
// sides, so only their stubs below it are drawn. The labels are placed in device units, in the
// mapping the context came with.
void DrawScale(HDC hdc, int count, int step, const Mapping& previous, int maxMegabytes,
               int leftMargin) {
  HGDIOBJ pen = SelectObject(hdc, WindowState.DashPen);
  const int labelTop = count * kRowPitch + 22;
  POINT tick[11];
  for (int i = 0; i <= 10; ++i) {
    const int x = i * step;
    MoveTo(hdc, x, i == 0 || i == 10 ? (count + 1) * kRowPitch : kAxisTop);
    LineTo(hdc, x, labelTop);
    tick[i] = POINT{x, labelTop};
  }
  SelectObject(hdc, pen);
  LPtoDP(hdc, tick, 11);

  Restore(hdc, previous);
  RECT client = {};
  GetClientRect(MainWindow, &client);
  char labels[11][12];
  int lengths[11];
  int tickX[11];
  int widths[11];
  for (int i = 0; i <= 10; ++i) {
    lengths[i] = std::snprintf(labels[i], sizeof labels[i], "%d", i * step);
    tickX[i] = static_cast<int>(tick[i].x);
    widths[i] = TextWidth(hdc, labels[i], lengths[i]);
  }
  const int blank = TextWidth(hdc, " ", 1);
  const ScaleLabels placed =
      PlaceLabels(tickX, widths, static_cast<int>(client.right), blank, step == 0);
  SetTextAlign(hdc, TA_CENTER | TA_TOP);
  for (int i = 0; i <= 10; i += placed.stride)
    TextOut(hdc, placed.centre[i], static_cast<int>(tick[i].y), labels[i], lengths[i]);
  SetChartMapping(hdc, maxMegabytes, count, leftMargin);
}

// A legend item: a sunken square of its colour and its text beside it, in device units.
void DrawLegendItem(HDC hdc, int left, int top, int side, int gap, COLORREF colour,
                    const char* text) {
  const RECT swatch = {left, top, left + side, top + side};
  Fill(hdc, swatch, colour);
  DrawPanel(hdc, swatch, 2, kPanelSunken);
  DrawLabel(hdc, left + side + gap, top, text);
}

}  // namespace

ChartLayout LayOutChart() {
  ChartLayout layout;
  uint64_t maxBytes = 0;
  for (int d = 1; d <= kLastDrive; ++d) {
    if (!IsShown(d))
      continue;
    ++layout.count;
    const uint64_t total = DriveTable.TotalBytes[d];
    const uint64_t bytes = std::max(total, total + DriveTable.PackedBytes[d]);  // no wrap
    maxBytes = std::max(maxBytes, bytes);
    if (layout.count < kReportRows)
      layout.barEnds[layout.count] = BarEnd(d);
  }
  maxBytes = std::min(maxBytes, kMostMegabytes * kBytesPerWholeMegabyte);
  layout.maxMegabytes = WholeMegabytes(maxBytes);
  // The smallest multiple of 50 megabytes not below the largest bar, bytes compared exactly.
  const uint64_t fifty = 50 * kBytesPerWholeMegabyte;
  layout.scaleMax = static_cast<int>((maxBytes / fifty + (maxBytes % fifty != 0 ? 1 : 0)) * 50);
  return layout;
}

bool ChartNeedsWholeRepaint() {
  const ChartLayout& painted = WindowState.PaintedChart;
  if (painted.count == 0)
    return false;  // no bars on the screen
  const ChartLayout now = LayOutChart();
  if (now.count != painted.count || now.scaleMax != painted.scaleMax ||
      now.maxMegabytes > painted.maxMegabytes)
    return true;
  for (int k = 1; k <= now.count && k < kReportRows; ++k)
    if (now.barEnds[k] < painted.barEnds[k])
      return true;
  return false;
}

void DrawChartView(HDC hdc) {
  const int dx = GetDeviceCaps(hdc, LOGPIXELSX);
  const int dy = GetDeviceCaps(hdc, LOGPIXELSY);
  const ChartLayout layout = LayOutChart();
  const int count = layout.count;

  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  const int deviceTextHeight = tm.tmHeight;
  RECT client = {};
  GetClientRect(MainWindow, &client);
  const int cw = static_cast<int>(client.right);
  const int ch = static_cast<int>(client.bottom);

  if (count == 0) {
    DrawNoDrives(hdc, dx, dy, tm.tmHeight, cw, ch);
    return;
  }

  const Mapping previous = Remember(hdc);
  const int lm = Inch(0.75, dx);
  const int maxMegabytes = layout.maxMegabytes;
  SetChartMapping(hdc, maxMegabytes, count, lm);

  GetTextMetrics(hdc, &tm);
  const int llh = tm.tmHeight + tm.tmExternalLeading;
  const int lth = tm.tmHeight;
  const int lacw = tm.tmAveCharWidth;
  POINT margin[3] = {{Inch(0.2, dx), 0}, {Inch(0.65, dx), 0}, {Inch(0.675, dx), 0}};
  DPtoLP(hdc, margin, 3);
  const int bitmapX = static_cast<int>(margin[0].x);
  const int letterX = static_cast<int>(margin[1].x);
  const int leaderX = static_cast<int>(margin[2].x);

  ScaleMax = layout.scaleMax;
  const int step = ScaleMax / 10;

  if (WindowState.PaintScale != 0)
    DrawScale(hdc, count, step, previous, maxMegabytes, lm);
  WindowState.PaintScale = 1;
  WindowState.PaintedChart = layout;

  int k = 0;
  for (int d = 1; d <= kLastDrive; ++d) {
    if (!IsShown(d))
      continue;
    ++k;
    const int top = k * kRowPitch;
    const int mid = top + 8;
    const int bottom = top + kBarHeight;
    const int ty = mid - llh / 2;
    const char letter[2] = {DriveLetter(d), ':'};
    const int end = BarEnd(d);
    const int t = TextWidth(hdc, letter, 2);
    if (k < kReportRows)
      WindowState.ChartRowRects[k] = ToDevice(hdc, letterX - t - 1, top, end, bottom);

    // The row across the client area, from the top of its bar or text to the bottom of either
    // (the text as high as the font in pixels), a pixel more each way; a row outside the update
    // region is left out.
    const RECT bounds = ToDevice(hdc, 0, std::min(top, ty), 0, std::max(bottom, ty + lth));
    const int textTop = static_cast<int>(ToDevice(hdc, 0, ty).y);
    const RECT band = {0, bounds.top - 1, cw,
                       std::max(static_cast<int>(bounds.bottom), textTop + deviceTextHeight) + 1};
    Restore(hdc, previous);
    const bool visible = RectVisible(hdc, &band) != FALSE;
    SetChartMapping(hdc, maxMegabytes, count, lm);
    if (!visible)
      continue;

    MoveTo(hdc, leaderX, mid);
    LineTo(hdc, 0, mid);

    COLORREF change = kTextBlack;
    if (ChangeColour(WindowState.RowChange[k], &change))
      SetTextColor(hdc, change);
    SetTextAlign(hdc, TA_RIGHT | TA_TOP);
    TextOut(hdc, letterX, ty, letter, 2);
    if (WindowState.RowChange[k] != 0)
      SetTextColor(hdc, kTextBlack);

    HBITMAP picture = k < kReportRows ? TypeBitmapOf(ReportLines[k][0]) : nullptr;
    if (picture != nullptr)
      DrawStretchedBitmap(hdc, picture, bitmapX, ty, static_cast<int>(3.25 * lacw), lth);

    const uint64_t totalBytes = DriveTable.TotalBytes[d];
    const uint64_t freeBytes = DriveTable.FreeBytes[d];
    const uint64_t packedBytes = DriveTable.PackedBytes[d];
    int right = 0;
    if (totalBytes != freeBytes) {
      right = WholeMegabytes(totalBytes) - WholeMegabytes(freeBytes);
      Fill(hdc, RECT{0, top, right, bottom}, kUsedColour);
    }
    if (freeBytes != 0) {
      const int left = right;
      right += WholeMegabytes(freeBytes);
      Fill(hdc, RECT{left, top, right, bottom}, kFreeColour);
    }
    if (packedBytes != 0) {
      const int left = right;
      right += WholeMegabytes(packedBytes);
      Fill(hdc, RECT{left, top, right, bottom}, kPackedColour);
    }

    const RECT bar = ToDevice(hdc, 0, top, end, bottom);
    Restore(hdc, previous);
    const bool underLimit =
        DriveTable.UnderFreeLimit[d] != 0 || DriveTable.UnderPercentLimit[d] != 0;
    DrawPanel(hdc, bar, 4, underLimit && WindowState.BlinkPhase == 1 ? kPanelSunken : kPanelRaised);
    SetChartMapping(hdc, maxMegabytes, count, lm);
  }

  // The legend line: "Used Space" at the left end of the scale, "Free Space" centred on it, the
  // compressed volumes' text ending at its right end.
  const int ly = 8 - llh / 2;
  const POINT used = ToDevice(hdc, 0, ly);
  const int f = TextWidth(hdc, "Free Space", 10);
  const POINT free = ToDevice(hdc, ScaleMax / 2 - f / 2, ly);
  const uint64_t packKind = PackKind();
  const bool packs = packKind == kPackStacker || packKind == kPackDoubleSpace;
  const char* packText = packKind == kPackStacker ? "Stac Space" : "Dble Space";
  POINT packed = {0, 0};
  if (packs)
    packed = ToDevice(hdc, ScaleMax - TextWidth(hdc, packText, 10), ly);
  const RECT axis = ToDevice(hdc, 0, kAxisTop, ScaleMax, (count + 1) * kRowPitch);
  Restore(hdc, previous);
  SetTextAlign(hdc, TA_LEFT | TA_TOP);

  DrawPanel(hdc, axis, 4, kPanelSunken);

  const int s = Inch(0.125, dx);
  const int g = Inch(0.0625, dx);
  const RECT legendBand = {0, static_cast<int>(used.y) - 1, cw,
                           static_cast<int>(used.y) + std::max(s, deviceTextHeight) + 1};
  if (!RectVisible(hdc, &legendBand))
    return;
  const int usedX = static_cast<int>(used.x);
  DrawLegendItem(hdc, usedX, static_cast<int>(used.y), s, g, kUsedColour, "Used Space");
  const int a = usedX + s + s + TextWidth(hdc, "Used Space", 10);
  const int freeX = a < free.x - g ? static_cast<int>(free.x) - g : a;
  DrawLegendItem(hdc, freeX, static_cast<int>(free.y), s, g, kFreeColour, "Free Space");
  if (packs) {
    const int b = (freeX + s) + s + TextWidth(hdc, "Free Space", 10);
    const int pushed = static_cast<int>(packed.x) - Inch(0.1875, dx);
    int left = b < pushed ? pushed : b;
    // The text ends inside the client area where the free item leaves room for it.
    const int inside = cw - (s + g + TextWidth(hdc, packText, 10));
    if (left > inside)
      left = std::max(b, inside);
    DrawLegendItem(hdc, left, static_cast<int>(packed.y), s, g, kPackedColour, packText);
  }
}

// The drive table drawn as a chart of 3-D bars filling the main window's client area.
#pragma once

#include "platform/gdi/gdi.h"
#include "winstate/window_state.h"

// Paints the main window's client area in chart mode; the context is the main window's paint
// context, its mapping left as it was found.
void DrawChartView(HDC hdc);

// The full-scale value of the chart in whole megabytes, as the last paint that showed a drive
// computed it: the smallest multiple of 50 not below the largest bar.
extern int ScaleMax;

// The chart's layout for the drive table as it stands.
ChartLayout LayOutChart();

// Whether the chart on the screen can no longer be brought up to date by painting changed bars
// over: the scale's top moved, the mapping got wider or a bar got shorter since the last paint,
// which would leave stale labels or the end of the old bar behind.
bool ChartNeedsWholeRepaint();

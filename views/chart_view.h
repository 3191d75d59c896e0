// The drive table drawn as a chart of 3-D bars filling the main window's client area.
#pragma once

#include "platform/gdi.h"

// Paints the main window's client area in chart mode; the context is the main window's paint
// context, its mapping left as it was found.
void DrawChartView(HDC hdc);

// The full-scale value of the chart in whole megabytes, as the last paint that showed a drive
// computed it: the smallest multiple of 50 not below the largest bar.
extern int ScaleMax;

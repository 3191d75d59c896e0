// The drive table drawn as a chart of 3-D bars filling the main window's client area.
#pragma once

#include "platform/gdi.h"

void DrawChartView(HDC hdc);

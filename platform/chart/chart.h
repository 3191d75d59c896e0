// The graphics and presentation-chart library of the DOS edition: video modes and the graphics
// screen, the palette and line styles, chart settings, and the multi-series bar chart. One
// header for the callers; the parts live in platform/chart/.
#pragma once

#include "platform/chart/bar_chart.h"
#include "platform/chart/chart_settings.h"
#include "platform/chart/palette.h"
#include "platform/chart/video_modes.h"

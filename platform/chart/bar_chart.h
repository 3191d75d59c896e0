// The chart library's drawing calls: initialising it and drawing a multi-series chart on the
// graphics screen.
#pragma once

#include "platform/chart/chart_settings.h"

namespace platform::chart {

// Answers of the calls below.
inline constexpr int kChartDrawn = 0;
inline constexpr int kChartNotInGraphicsMode = 1;
inline constexpr int kChartBadType = 2;
inline constexpr int kChartBadCounts = 3;  // no series, too many, or more categories than a row
inline constexpr int kChartBadScale = 4;   // a fixed scale whose maximum is not above its minimum
inline constexpr int kChartNoRoom = 5;     // the windows leave no room for the data

// Makes the library ready on the graphics screen, with its own palette and line styles.
int InitChart();

// Draws a chart of `seriesCount` series over `categoryCount` categories: the value of series s
// for category c is values[s * rowLength + c]. Series s is drawn with palette entry s + 1 and
// named in the legend by seriesLabels[s]; categories are named by categoryLabels[c]. Every bar
// segment is written to the trace as a `bar` line: category label, series number (1 up),
// x, y, width, height of its box and its colour number.
int DrawMultiSeriesChart(const ChartSettings& settings, const char* const* categoryLabels,
                         const float* values, int seriesCount, int categoryCount, int rowLength,
                         const char* const* seriesLabels);

}  // namespace platform::chart

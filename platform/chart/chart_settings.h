// The settings of a chart: its type and style, the windows it is drawn in, its titles, its two
// axes and its legend. DefaultChart fills them with the library's defaults for a type and style;
// a program changes what it needs and leaves the rest.
#pragma once

#include <cstdint>

namespace platform::chart {

// Chart types and styles.
inline constexpr int kBarChart = 1;    // horizontal bars: categories down the side, values across
inline constexpr int kSideBySide = 1;  // the series of a category next to each other
inline constexpr int kStacked = 2;     // the series of a category end to end in one bar

// Where the legend goes.
inline constexpr int kLegendRight = 1;
inline constexpr int kLegendTop = 2;
inline constexpr int kLegendLeft = 3;
inline constexpr int kLegendBottom = 4;

// How tick labels are written.
inline constexpr int kDecimalFormat = 1;      // 450
inline constexpr int kExponentialFormat = 2;  // 4.5e+02

// Text fields hold 70 characters and a terminating zero.
inline constexpr int kTitleBytes = 71;

// Justification of a title.
inline constexpr int kJustifyLeft = 1;
inline constexpr int kJustifyCentre = 2;
inline constexpr int kJustifyRight = 3;

// Colours below are palette entry numbers (palette.h), not colour numbers.
struct TitleSettings {
  char text[kTitleBytes] = {};
  int16_t colour = 1;
  int16_t justify = kJustifyCentre;
};

struct WindowSettings {
  // The window on the screen, corners included; all 0: the library places it.
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool border = true;
  int16_t background = 0;
  int16_t borderStyle = 1;  // a number of the line-style set
  int16_t borderColour = 1;
};

struct AxisSettings {
  bool grid = false;
  int16_t gridStyle = 1;  // a number of the line-style set
  TitleSettings title;
  int16_t axisColour = 1;  // the axis line, its ticks, its grid lines and its labels
  bool labelled = true;    // tick labels (value axis) or category labels are drawn
  bool autoScale = true;   // the scale follows the data; else the four figures below
  float scaleMin = 0.0f;
  float scaleMax = 0.0f;
  float scaleFactor = 1.0f;  // tick labels show values divided by this
  float tickInterval = 0.0f;
  int16_t tickFormat = kDecimalFormat;
  int16_t tickDecimals = 0;
};

struct LegendSettings {
  bool shown = true;
  int16_t place = kLegendRight;
  int16_t textColour = 1;
  WindowSettings window;
};

struct ChartSettings {
  int16_t type = kBarChart;
  int16_t style = kSideBySide;
  WindowSettings chartWindow;
  WindowSettings dataWindow;
  TitleSettings mainTitle;
  TitleSettings subTitle;
  AxisSettings valueAxis;     // along the bars
  AxisSettings categoryAxis;  // across them
  LegendSettings legend;
};

// Fills `settings` with the defaults for `type` and `style`. Answers false (and leaves the
// settings alone) for a type or style the library does not draw.
bool DefaultChart(ChartSettings& settings, int type, int style);

}  // namespace platform::chart

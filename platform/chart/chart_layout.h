// Where a bar chart's parts go, worked out before anything is drawn: the value scale and its
// ticks, the tick labels, the windows, the legend's size and place and the spot of each of its
// entries, and the mapping of values and categories onto the data window. Nothing here draws.
#pragma once

#include <string_view>

#include "platform/chart/chart_settings.h"
#include "platform/gdi/gdi_types.h"

namespace platform::chart {

inline constexpr int kChartMargin = 8;  // inside the chart window, and between its parts
inline constexpr int kChartGap = 4;     // between a line of text and what it labels
inline constexpr int kTickLength = 4;
inline constexpr int kSwatchWidth = 24;  // a legend entry's sample of its series
inline constexpr int kSwatchHeight = 12;
inline constexpr int kMaxTicks = 100;

// Label i of `labels`, empty where the array or the entry is missing.
std::string_view LabelAt(const char* const* labels, int i);

// What a chart is drawn from: the value of series s for category c is values[s * rowLength + c].
struct ChartValues {
  const float* values;
  int seriesCount;
  int categoryCount;
  int rowLength;
  float At(int series, int category) const {
    return values[static_cast<size_t>(series) * rowLength + category];
  }
};

// The value axis: from min to max with a tick every interval; labels show values / factor.
struct Scale {
  double min = 0, max = 1, interval = 0, factor = 1;
};

// A step of 1, 2 or 5 times a power of ten, the first at or above `rough`; 1 for no rough step.
double RoundStep(double rough);

// The range the bars reach, 0 always inside it: stacked bars add their series (positive and
// negative values apart), side-by-side bars do not.
void DataRange(const ChartValues& v, bool stacked, double& low, double& high);

// The scale of `axis`: its fixed figures, or steps of RoundStep over about ten ticks that take in
// the data. Answers false for a fixed scale whose maximum is not above its minimum.
bool ValueScale(const AxisSettings& axis, const ChartValues& v, bool stacked, Scale& scale);

// The tick values from the minimum up to the maximum (at most kMaxTicks); none without a step.
int Ticks(const Scale& scale, double (&ticks)[kMaxTicks]);

// A tick's label: its value divided by the scale's factor, in the axis's format and decimals.
void TickLabel(const AxisSettings& axis, const Scale& scale, double value, char (&text)[32]);

// The width of the widest tick label of the scale.
int WidestTickLabel(const AxisSettings& axis, const Scale& scale);

// Tick labels are drawn on every n-th tick, so that labels of `widest` pixels on ticks `spacing`
// pixels apart keep a character's width between them.
int LabelEvery(int spacing, int widest);

// A window's box on the screen (right and bottom excluded), its corners in either order; a window
// of all zeros takes `fallback`.
RECT WindowBox(const WindowSettings& w, const RECT& fallback);

// The legend: its size, its rows of entries, and whether they run across (above or below the
// chart) or one under the other (beside it).
struct LegendLayout {
  int width = 0, height = 0;
  int rows = 0;
  bool across = true;
};

// A legend entry's width: its swatch, a gap and its label.
int LegendEntryWidth(std::string_view label);

// Lays out the legend of `count` series named by `labels` for `place`: across, entries run in
// rows no wider than `room` allows.
LegendLayout LayOutLegend(const char* const* labels, int count, int room, int place);

// Takes the room of a legend laid out for `place` from `area` and answers the legend's box.
RECT PlaceLegend(const LegendLayout& layout, int place, RECT& area);

// The top left corner of each entry of a legend in `box` (the swatch's left, the text's top).
void LegendEntrySpots(const char* const* labels, int count, const RECT& box, bool across,
                      POINT* spots);

// The data window and its scale: values map to x, categories to bands of equal height.
struct Plot {
  RECT data;  // the data window, right and bottom excluded
  Scale scale;
  // The x of a value, clamped to the window's inner width.
  int X(double value) const;
  double BandHeight(int count) const;
};

}  // namespace platform::chart

/*
 * Checks a chart type and style, then replaces the caller's settings with a complete set of
 * defaults.
 */
#include "platform/chart/chart_settings.h"

namespace platform::chart {

bool DefaultChart(ChartSettings& settings, int type, int style) {
  if (type != kBarChart || (style != kSideBySide && style != kStacked))
    return false;
  // Starting from a fresh object drops titles, colours and fixed scales left in `settings` by an
  // earlier chart.
  ChartSettings defaults;
  defaults.type = static_cast<int16_t>(type);
  defaults.style = static_cast<int16_t>(style);
  defaults.chartWindow.border = true;
  defaults.dataWindow.border = true;
  defaults.valueAxis.grid = true;
  defaults.valueAxis.autoScale = true;
  defaults.categoryAxis.grid = false;
  defaults.legend.shown = true;
  defaults.legend.place = kLegendRight;
  settings = defaults;
  return true;
}

}  // namespace platform::chart

// The chart view before it is drawn: says so in the trace and draws nothing.
#include "platform/trace.h"
#include "views/chart_view.h"

void DrawChartView(HDC) {
  platform::trace::Line({"pending", "chart-view"});
}

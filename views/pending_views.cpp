// The two views before they are drawn: each says so in the trace and draws nothing.
#include "platform/trace.h"
#include "views/chart_view.h"
#include "views/table_view.h"

void DrawTableView(HDC, int, int) {
  platform::trace::Line({"pending", "table-view"});
}

void DrawChartView(HDC) {
  platform::trace::Line({"pending", "chart-view"});
}

#include "winapp/row_compare.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "survey/report_format.h"
#include "survey/report_lines.h"

namespace {

// The total figure, where the line's layout puts it: a drive or Total line always holds " MB"
// behind it.
bool TotalFigure(const char* line, double* megabytes) {
  if (std::strlen(line) <= static_cast<size_t>(kTotalFieldColumn) ||
      std::strstr(line + kTotalFieldColumn, " MB") == nullptr)
    return false;
  *megabytes = std::strtod(line + kTotalFieldColumn, nullptr);
  return true;
}

int Sign(double a, double b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

int CompareRowFigures(const char* before, const char* now) {
  // Text up to the end of the free figure. On a line whose figures fit their fields that is the
  // first 42 characters, and since the figures are right-aligned in fields of equal width the
  // text compares as the numbers do. A figure too wide for its field (drives of 100 GB and more)
  // pushes the rest of the line to the right, so the free figure may end past column 41, and a
  // figure that grew a digit compares lower as text ("100000.0" against " 99999.9"); those
  // figures are compared as numbers.
  const int end = std::max(LineFreeFigureEnd(before), LineFreeFigureEnd(now)) + 1;
  double totalBefore = 0, totalNow = 0;
  const bool figures = TotalFigure(before, &totalBefore) && TotalFigure(now, &totalNow);
  const bool shifted = end != kCompareColumns || std::strlen(before) != std::strlen(now);
  if (!figures || !shifted)
    return std::strncmp(before, now, static_cast<size_t>(end)) > 0 ? -1 : 0;
  const int head = std::strncmp(before, now, kTotalFieldColumn);
  if (head != 0)
    return head > 0 ? -1 : 0;
  int sign = Sign(totalNow, totalBefore);
  if (sign == 0)
    sign = Sign(LineFreeMegabytes(now), LineFreeMegabytes(before));
  return sign;
}

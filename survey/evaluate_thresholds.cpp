#include "survey/evaluate_thresholds.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "survey/decimal_text.h"
#include "survey/drive_table.h"
#include "survey/report_lines.h"
#include "survey/shown_rows.h"

namespace {

// The smallest whole number not below the figure, as a 32-bit signed number: free figures of
// today's drives pass 32,767 MB, and one beyond the 32-bit range is above every limit anyway.
int32_t Ceiling(double figure) {
  const double ceiling = std::ceil(figure);
  if (!(ceiling < static_cast<double>(std::numeric_limits<int32_t>::max())))
    return std::numeric_limits<int32_t>::max();
  if (ceiling < static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(ceiling);
}

// A limit of 0 or less switches its test off.
bool AtOrUnder(const char* limitText, int32_t ceiling) {
  const int32_t limit = DecimalTextToInt(limitText);
  return limit > 0 && limit >= ceiling;
}

}  // namespace

void EvaluateThresholds() {
  std::memset(DriveTable.UnderFreeLimit, 0, sizeof DriveTable.UnderFreeLimit);
  std::memset(DriveTable.UnderPercentLimit, 0, sizeof DriveTable.UnderPercentLimit);

  for (int d = kFirstSurveyedDrive; d <= kLastDrive; ++d) {
    const int row = ShownRowOf(d);
    if (row == 0)
      continue;
    // The free megabytes and the percent free as the line shows them, to one decimal.
    const char* line = ReportLines[row];
    const int32_t freeMegabytes = Ceiling(LineFreeMegabytes(line));
    const int32_t percentFree = Ceiling(LinePercentFree(line));

    if (AtOrUnder(DriveTable.FreeLimit[d], freeMegabytes)) {
      DriveTable.UnderFreeLimit[d] = 1;
      AnyUnderFree() = 1;
    }
    if (AtOrUnder(DriveTable.PercentLimit[d], percentFree)) {
      DriveTable.UnderPercentLimit[d] = 1;
      AnyUnderPercent() = 1;
    }
  }
}

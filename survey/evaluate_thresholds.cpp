#include "survey/evaluate_thresholds.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "survey/decimal_text.h"
#include "survey/drive_table.h"

namespace {

// The number that follows the `unit`-th " MB" of a drive line (1: the free megabytes, 2: the
// percent free), looked for from the total field on so that a label cannot hold it. In a line
// whose figures fit their fields these are the figures in columns 34 to 40 and 48 to 52; a
// figure wider than its field pushes the rest of the line to the right and is still read whole.
double FigureAfterUnit(const char* line, int unit) {
  if (std::strlen(line) < static_cast<size_t>(kTotalFieldColumn))
    return 0.0;
  const char* at = line + kTotalFieldColumn;
  for (int i = 0; i < unit; ++i) {
    at = std::strstr(at, " MB");
    if (at == nullptr)
      return 0.0;
    at += 3;
  }
  return std::strtod(at, nullptr);
}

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

  // The k-th drive that is present and not skipped has its line in row k.
  int row = 0;
  for (int d = 1; d <= kLastDrive; ++d) {
    if (!DriveTable.PresentNow[d] || DriveTable.Skipped[d])
      continue;
    ++row;
    if (row >= kReportRows)
      break;
    const char* line = ReportLines[row];
    const int32_t freeMegabytes = Ceiling(FigureAfterUnit(line, 1));
    const int32_t percentFree = Ceiling(FigureAfterUnit(line, 2));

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

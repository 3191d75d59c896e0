#include "survey/report_lines.h"

#include <cstdio>

void WriteHeaderLine(ReportRow& row) {
  std::snprintf(row, sizeof row, kHeaderFormat);
}

void WriteDriveLine(ReportRow& row, char symbol, char letter, const char* label,
                    uint64_t totalBytes, uint64_t freeBytes) {
  std::snprintf(row, sizeof row, kDriveLineFormat, symbol, letter, label,
                ShownMegabytes(totalBytes), ShownMegabytes(freeBytes),
                ShownPercentFree(freeBytes, totalBytes));
}

void WriteTotalLine(ReportRow& row, float totalSum, float freeSum) {
  if (totalSum == 0.0f)
    totalSum = 1.0f;
  const double percent = static_cast<double>(freeSum) / static_cast<double>(totalSum) * 100.0;
  std::snprintf(row, sizeof row, kTotalLineFormat, ShownMegabytes(totalSum),
                ShownMegabytes(freeSum), percent);
}

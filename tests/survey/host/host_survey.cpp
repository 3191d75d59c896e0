/*
 * Times one scan over the shared drive table and finds a drive's row in the shared report lines.
 */
#include "tests/survey/host/host_survey.h"

#include <chrono>
#include <cstring>

#include "survey/drive_table.h"
#include "survey/report_format.h"
#include "survey/scan_drives.h"
#include "tests/platform/host/mount_report.h"

namespace hosttest {

long long SurveyTickMs() {
  // Must come before the scan, which renews PresentNow.
  std::memcpy(DriveTable.PresentBefore, DriveTable.PresentNow, sizeof DriveTable.PresentNow);
  const auto start = std::chrono::steady_clock::now();
  ScanDrives();
  return ElapsedMs(start);
}

std::string ReportRow(char letter) {
  // Skips row 0 and stops at the first empty row.
  for (int row = 1; row < kReportRows && ReportLines[row][0] != '\0'; ++row) {
    // In "! T: OVATESTDISK" index 2 holds the T.
    if (ReportLines[row][2] == letter)
      return ReportLines[row];
  }
  return "";
}

}  // namespace hosttest

/*
 * Holds the shared drive table and report text, which ResetDriveTable clears together.
 */
#include "survey/drive_table.h"

#include <cstring>

DriveTableArrays DriveTable{};
char ReportLines[kReportRows][kReportRowBytes]{};

void ResetDriveTable() {
  DriveTable = DriveTableArrays{};
  std::memset(ReportLines, 0, sizeof ReportLines);
}

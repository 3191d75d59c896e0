/*
 * Derives a drive's report row by counting shown drives in the drive table.
 */
#include "survey/shown_rows.h"

#include "survey/drive_table.h"

bool IsShownDrive(int d) {
  return d >= kFirstSurveyedDrive && d <= kLastDrive && DriveTable.PresentNow[d] != 0 &&
         DriveTable.Skipped[d] == 0;
}

int ShownRowOf(int d) {
  if (!IsShownDrive(d))
    return 0;
  int row = 0;
  // Counts d itself: with D: skipped, E: after C: gets row 2.
  for (int e = kFirstSurveyedDrive; e <= d; ++e)
    if (IsShownDrive(e))
      ++row;
  return row < kReportRows ? row : 0;
}

// What the Windows edition knows about the drives: parallel arrays indexed by drive letter
// (1 = A: to 26 = Z:; entry 0 belongs to no drive), and the report lines that the scan formats
// from them. Both live for the whole run, zero-filled at start.
#pragma once

#include <cstdint>

#include "survey/report_format.h"

inline constexpr int kDriveEntries = 27;
inline constexpr int kFirstSurveyedDrive = 3;  // C:; A: and B: are never surveyed
inline constexpr int kLastDrive = 26;          // Z:
inline constexpr int kLabelBytes = 12;         // 11 characters and a terminating zero
inline constexpr int kLimitBytes = 6;          // 5 characters and a terminating zero

inline constexpr char DriveLetter(int d) {
  return static_cast<char>('A' + d - 1);
}

// Values of PackKind: which compressed-volume files were found last.
inline constexpr uint64_t kPackNone = 0;
inline constexpr uint64_t kPackStacker = 1;
inline constexpr uint64_t kPackDoubleSpace = 2;

struct DriveTableArrays {
  char Label[kDriveEntries][kLabelBytes];  // as shown; 11 blanks for no label
  uint16_t Symbol[kDriveEntries];          // type symbol; 0 until the drive was first read
  // Byte counts are 64 bits wide so that today's drives are not wrapped; entry 0 of
  // PackedBytes is PackKind.
  uint64_t TotalBytes[kDriveEntries];   // usable size: the DOS (or CD audio) size less PackedBytes
  uint64_t FreeBytes[kDriveEntries];    // free bytes as DOS reports them
  uint64_t PackedBytes[kDriveEntries];  // compressed-volume files in the root
  uint16_t Skipped[kDriveEntries];      // the user hides the drive
  uint16_t PresentNow[kDriveEntries];   // answered the current scan (also when skipped)
  uint16_t PresentBefore[kDriveEntries];  // PresentNow as it stood after the previous refresh
  // Set when the scan has read the drive's static information (symbol, label, volume files, CD
  // audio size), cleared whenever the drive is found absent or is skipped. A drive skipped from
  // its first appearance on is present before without ever having been read; this flag makes
  // the scan read it before its first line.
  uint16_t StaticKnown[kDriveEntries];
  char FreeLimit[kDriveEntries][kLimitBytes];     // free-megabyte limit as decimal text
  char PercentLimit[kDriveEntries][kLimitBytes];  // percent-free limit as decimal text
  uint16_t UnderFreeLimit[kDriveEntries];         // entry 0: AnyUnderFree
  uint16_t UnderPercentLimit[kDriveEntries];      // entry 0: AnyUnderPercent
};

extern DriveTableArrays DriveTable;

// Row 0 the header, rows 1 to n the shown drives in letter order, row n + 1 empty, row n + 2
// the Total line; rows behind it keep what earlier scans wrote there.
extern char ReportLines[kReportRows][kReportRowBytes];

inline uint64_t& PackKind() {
  return DriveTable.PackedBytes[0];
}
inline uint16_t& AnyUnderFree() {
  return DriveTable.UnderFreeLimit[0];
}
inline uint16_t& AnyUnderPercent() {
  return DriveTable.UnderPercentLimit[0];
}

// Back to the zero-filled state of a program start.
void ResetDriveTable();

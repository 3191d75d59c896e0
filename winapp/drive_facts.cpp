/*
 * Runs one scan with the hide marks lifted and turns its results into a record for each drive that
 * exists. The scan works on the shared DriveTable and ReportLines, so a survey replaces what they
 * held. Measured drives take exact byte counts from the table and printed figures from their
 * report line; a letter the scan did not find is classified again, to tell an offline drive from
 * no drive.
 */
#include "winapp/drive_facts.h"

#include <cstring>

#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"
#include "survey/classify_drive.h"
#include "survey/decimal_text.h"
#include "survey/drive_table.h"
#include "survey/report_lines.h"
#include "survey/scan_drives.h"
#include "survey/shown_rows.h"
#include "winapp/configuration.h"

namespace {

// The figures are cut from the report line, not worked out from the byte counts, so programs read
// the same digits the line shows. One buffer serves both because assigning to a std::string copies
// it.
void ReadFigures(const char* line, DriveFacts& facts) {
  const LineFigures spans = LineFigureSpans(line);
  char text[kReportRowBytes];
  FigureText(line, spans.free, text, sizeof text);
  facts.freeMegabytes = text;
  FigureText(line, spans.percent, text, sizeof text);
  facts.percentFree = text;
}

// Reading stops at kLabelBytes - 1 characters even when no zero comes first. "DATA  " gives
// "DATA"; a label of blanks alone gives an empty string.
std::string TrimmedLabel(const char* label) {
  std::string text(label, strnlen(label, kLabelBytes - 1));
  const size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

}  // namespace

const char* DriveKindWord(uint16_t symbol) {
  switch (symbol) {
    case kSymbolLocal:
      return "fixed";
    case kSymbolRemovable:
      return "removable";
    case kSymbolNetwork:
      return "network";
    case kSymbolRam:
      return "ram";
    case kSymbolSubst:
      return "substituted";
    case kSymbolJoined:
      return "joined";
    case kSymbolCdrom:
      return "cdrom";
    case kSymbolDriver:
      return "driver";
    case kSymbolPacked:
      return "overlay";
    default:
      return "unknown";
  }
}

std::vector<DriveFacts> SurveyDriveFacts() {
  ResetDriveTable();
  LoadDriveSettings();
  // Hidden drives are measured too: the scan skips none, and the marks are given back after.
  uint16_t hidden[kDriveEntries];
  // The copy must be taken after LoadDriveSettings, which fills the marks, and before they are
  // cleared for the scan.
  std::memcpy(hidden, DriveTable.Skipped, sizeof hidden);
  std::memset(DriveTable.Skipped, 0, sizeof DriveTable.Skipped);
  ScanDrives();

  // The marks are given back once the lines are read: while none is set, every present drive
  // has its line.
  std::vector<DriveFacts> drives;
  for (int d = kFirstSurveyedDrive; d <= kLastDrive; ++d) {
    DriveFacts facts;
    facts.letter = DriveLetter(d);
    facts.hidden = hidden[d] != 0;
    facts.freeLimit = DecimalTextToInt(DriveTable.FreeLimit[d]);
    facts.percentLimit = DecimalTextToInt(DriveTable.PercentLimit[d]);
    if (DriveTable.PresentNow[d] != 0) {
      const char* line = ReportLines[ShownRowOf(d)];
      facts.symbol = DriveTable.Symbol[d];
      facts.label = TrimmedLabel(DriveTable.Label[d]);
      facts.totalBytes = DriveTable.TotalBytes[d];
      facts.freeBytes = DriveTable.FreeBytes[d];
      facts.volumeFileBytes = DriveTable.PackedBytes[d];
      ReadFigures(line, facts);
      facts.underFree = DriveTable.UnderFreeLimit[d] != 0;
      facts.underPercent = DriveTable.UnderPercentLimit[d] != 0;
    } else {
      // Absent from the scan: a letter that exists but did not answer is offline.
      facts.symbol = ClassifyDrive(d);
      if (facts.symbol == 0)
        continue;
      // Byte counts stay 0 and the figure texts empty here, so a reader has to test offline before
      // using them.
      facts.offline = true;
    }
    facts.mountPoint = platform::CurrentPc().HostMountPoint(d);
    drives.push_back(std::move(facts));
  }
  std::memcpy(DriveTable.Skipped, hidden, sizeof hidden);
  return drives;
}

// The drives as the window's survey finds them, gathered for programs rather than people: every
// drive, the hidden ones too, with exact byte counts, the figures of its report line and the
// limits KOVA.INI sets for it. What ovametric's --json, --check and --openmetrics write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DriveFacts {
  char letter = 0;
  uint16_t symbol = 0;
  std::string mountPoint;   // on this computer; empty on a simulated PC
  std::string label;        // trailing blanks cut; empty when the drive has none
  bool offline = false;     // the drive exists but did not answer the survey: no figures
  bool hidden = false;      // SkipDrive hides it in the window
  uint64_t totalBytes = 0;  // usable size, compressed-volume files taken off
  uint64_t freeBytes = 0;
  uint64_t volumeFileBytes = 0;
  std::string freeMegabytes;  // the report line's figures, as shown ("512.0", "27.6")
  std::string percentFree;
  int32_t freeLimit = 0;  // megabytes; 0 or less: none
  int32_t percentLimit = 0;
  bool underFree = false;
  bool underPercent = false;
};

// The word for a type symbol: "fixed", "removable", "network", ...; "unknown" for none of them.
const char* DriveKindWord(uint16_t symbol);

// Surveys the current machine once, as the window's first scan does, with KOVA.INI's skip set and
// limits: one entry per drive letter that exists, in letter order.
std::vector<DriveFacts> SurveyDriveFacts();

// The DOS drive survey: which drives are visited, whether each is online, its size, label and
// compressed-volume files, its kind, and the report line printed as soon as it is known.
#pragma once

#include <cstdint>

namespace ova {

// PackKind after volume files of each kind were found.
inline constexpr int kStackerFiles = 1;
inline constexpr int kDoubleSpaceFiles = 2;

// Byte counts per drive, 1 = A: to 26 = Z:, entry 0 unused. They are 64 bits wide so that the
// drives of this computer, far past 4 GiB, are neither wrapped nor cut.
struct SurveyArrays {
  uint64_t TotalBytes[27] = {};   // usable size: DOS size less the compressed-volume files
  uint64_t FreeBytes[27] = {};    // free bytes as DOS reports them
  uint64_t PackedBytes[27] = {};  // bytes of the compressed-volume files in the root
  // 1 after Stacker volume files were found, 2 after DoubleSpace ones; the kind found last
  // stands. Process-wide: the survey's zeroing of the arrays leaves it alone.
  uint16_t PackKind = 0;
};

extern SurveyArrays Survey;

// 1 when drive d may be measured; 0 when a critical disk error showed it offline (its OFFLINE
// line is then printed, unless in graph mode).
int IsDriveOnline(int d);

// The survey over the drives the options select, with the text report, or in graph mode the
// chart at the end.
void SurveyAndReport();

}  // namespace ova

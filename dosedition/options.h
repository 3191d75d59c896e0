// The option state of a run, set from the command line and read by the survey, the report and
// the chart.
#pragma once

#include <cstdint>

namespace ova {

inline constexpr uint16_t kExcludeEndMark = 1000;
inline constexpr int kExcludeSlots = 27;  // slots 1 to 27; at most 26 drive numbers

struct OvaOptions {
  uint16_t SingleDrive = 0;   // report one drive only
  int16_t TargetDrive = 0;    // that drive, 1 = A: (may lie outside 1 to 26 after /D=)
  uint16_t ExcludeGiven = 0;  // at least one /X
  uint16_t GraphMode = 0;     // /G
  uint16_t ExcludeList[kExcludeSlots + 1] = {};  // slot 0 unused; read up to the first end mark
  int excludeFill = 1;                           // the slot the next /X letter goes into
};

extern OvaOptions Options;

// Every slot of ExcludeList holds the end mark and the fill position is slot 1.
void ClearExcludeList();
// Appends drive d to ExcludeList (see options.cpp for a list that is full).
void ExcludeDrive(uint16_t d);
bool IsExcluded(int d);

}  // namespace ova

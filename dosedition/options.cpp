#include "dosedition/options.h"

namespace ova {

OvaOptions Options;

void ClearExcludeList() {
  for (int slot = 1; slot <= kExcludeSlots; ++slot) Options.ExcludeList[slot] = kExcludeEndMark;
  Options.excludeFill = 1;
}

bool IsExcluded(int d) {
  for (int slot = 1; slot <= kExcludeSlots && Options.ExcludeList[slot] != kExcludeEndMark;
       ++slot) {
    if (Options.ExcludeList[slot] == d)
      return true;
  }
  return false;
}

namespace {

// Drops the second and later copies of each drive number, keeping the order of the first ones.
void RemoveRepeatedDrives() {
  int kept = 1;
  for (int slot = 1; slot < Options.excludeFill; ++slot) {
    const uint16_t d = Options.ExcludeList[slot];
    bool seen = false;
    for (int earlier = 1; earlier < kept; ++earlier)
      seen = seen || Options.ExcludeList[earlier] == d;
    if (!seen)
      Options.ExcludeList[kept++] = d;
  }
  for (int slot = kept; slot <= kExcludeSlots; ++slot) Options.ExcludeList[slot] = kExcludeEndMark;
  Options.excludeFill = kept;
}

}  // namespace

// Letters are stored as given, a letter named twice twice, while the list has room. Slot 27
// always keeps the end mark, so the list holds at most 26 numbers; a user who names more letters
// than that (repeating some, since there are only 26) still means every one of them. So when the
// list is full, a letter already in it is not stored again, and a new one is stored after the
// repeated entries have been dropped. There are 26 letters, so the dropping always makes room.
void ExcludeDrive(uint16_t d) {
  if (Options.excludeFill >= kExcludeSlots) {
    if (IsExcluded(d))
      return;
    RemoveRepeatedDrives();
    if (Options.excludeFill >= kExcludeSlots)
      return;  // only numbers outside 1 to 26 could get here
  }
  Options.ExcludeList[Options.excludeFill++] = d;
}

}  // namespace ova

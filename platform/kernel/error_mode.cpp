/*
 * Swaps a stored error mode for a new one, and passes drive numbers 0 to 25 to the current PC.
 */
#include "platform/kernel/kernel.h"
#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"

namespace {
UINT errorMode = 0;
}

UINT SetErrorMode(UINT mode) {
  const UINT previous = errorMode;
  errorMode = mode;
  return previous;
}

UINT GetDriveType(int drive) {
  if (drive < 0 || drive > 25)
    return platform::kDriveUnknown;
  return platform::CurrentPc().DriveType(drive);
}

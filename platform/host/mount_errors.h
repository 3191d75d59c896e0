// How a failed system call on a mount reaches the DOS calls: a medium or device error (no medium,
// I/O error, a stale or lost network handle, a timeout) is a critical disk error, as a drive that
// is not ready was; anything else, permission errors included, is a plain failure.
#pragma once

#include "platform/machine/pc.h"

namespace platform::host {

bool IsMediumError(int error);

// The result of a call that failed with `error` (an errno value).
DriveCall CallFailedWith(int error);

}  // namespace platform::host

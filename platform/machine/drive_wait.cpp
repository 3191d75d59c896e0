/*
 * Holds one handler and a flag that keeps a nested wait from running it again.
 */
#include "platform/machine/drive_wait.h"

namespace platform {
namespace {

DriveWaitHandler handler = nullptr;
bool serving = false;

}  // namespace

void SetDriveWaitHandler(DriveWaitHandler newHandler) {
  handler = newHandler;
}

void ServeDriveWait() {
  if (handler == nullptr || serving)
    return;
  // Set before the call, cleared after.
  serving = true;
  handler();
  serving = false;
}

}  // namespace platform

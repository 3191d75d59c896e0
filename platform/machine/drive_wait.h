// What the program does while a call waits for a drive that is slow to answer, so that the
// window is not left frozen for the wait: it is given the handler, run about every 20 ms of such
// a wait on the waiting thread. The handler makes no drive call; it is never run inside itself.
#pragma once

namespace platform {

using DriveWaitHandler = void (*)();

// Null: nothing is done while a drive call waits.
void SetDriveWaitHandler(DriveWaitHandler handler);

// For the machines: runs the handler, if there is one and it is not running already.
void ServeDriveWait();

}  // namespace platform

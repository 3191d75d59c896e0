/*
 * Runs one request on a mount's worker in two steps: PrepareDriveCall claims the worker and sets
 * the operation and mount, the caller adds further arguments, then RunDriveCall waits on Run and
 * turns the outcome into a DriveCall.
 */
#include "platform/host/internal/drive_calls.h"

#include "platform/host/mount_errors.h"

namespace platform::host {

MountWorker* PrepareDriveCall(MountWorkers& workers, const LiveMountTable& table, int drive,
                              MountRequest::Op op) {
  const MountEntry& entry = table.EntryOf(drive);
  MountWorker* worker =
      workers.Claim(entry.mountId,
                    MountRequest::NeedsLibrary(op) ? MountWorkers::kLibrary : MountWorkers::kPlain);
  if (worker == nullptr)
    return nullptr;
  worker->request->op = op;
  table.NameMount(*worker->request, drive);
  return worker;
}

DriveCall RunDriveCall(MountWorkers& workers, MountWorker& worker) {
  if (!workers.Run(worker))
    return DriveCall::Critical(kCriticalDiskNotReady);
  // Read only once Run has succeeded.
  if (worker.request->error != 0)
    return CallFailedWith(worker.request->error);
  return DriveCall::Ok();
}

}  // namespace platform::host

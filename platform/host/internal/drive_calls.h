// A call about a drive made in a worker of its mount, outside a look: a search of the live root,
// a label read from the device.
#pragma once

#include "platform/host/live_mount_table.h"
#include "platform/host/mount_workers.h"
#include "platform/machine/pc.h"

namespace platform::host {

// The idle worker of the present drive's mount with its request filled in for `op` on the mount
// point; null while the mount is stuck.
MountWorker* PrepareDriveCall(MountWorkers& workers, const LiveMountTable& table, int drive,
                              MountRequest::Op op);
// Runs it; a call that did not come back in time is a critical disk error.
DriveCall RunDriveCall(MountWorkers& workers, MountWorker& worker);

}  // namespace platform::host

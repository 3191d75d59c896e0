// Which mount is which drive letter: C: is the file system that holds "/", the other storage
// mounts follow in mount-table order up to Z:, and letters pinned in drives.ini go to their mount
// points and are kept free of every other mount.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/host/drive_pins.h"
#include "platform/host/mount_kind.h"
#include "platform/host/mount_table.h"

namespace platform::host {

struct HostDrive {
  bool present = false;
  int entry = -1;  // index into the mount entries
  HostKind kind = HostKind::kLocalDisk;
};

// Index 1 = A: to 26 = Z:.
using HostDrives = std::array<HostDrive, 27>;

using DeviceFactsLookup = std::function<BlockDeviceFacts(unsigned major, unsigned minor)>;

// A pure function of the mount table, the pins and what sysfs says about the devices. Mounts that
// a later mount hides (mounted over the same or a parent directory) get no letter. A mount whose
// device numbers are those of a mount that already has a letter (the root first, then in table
// order) is a second mount.
HostDrives AssignDriveLetters(const std::vector<MountEntry>& entries, const DrivePins& pins,
                              const DeviceFactsLookup& facts);

}  // namespace platform::host

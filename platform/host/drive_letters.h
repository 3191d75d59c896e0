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
class MountIndex;
// Whether the mount point of entry `i` is a file (a file bind-mounted onto a file), which is no
// drive; asked only of the mounts that would otherwise take a letter.
using MountOnFileLookup = std::function<bool(const MountIndex& index, size_t i)>;

// Whether entry `i` is covered by another mount on the same folder or a folder above it, unless
// it was mounted on top of that one (the parent links decide; of two mounts on one folder that
// the links do not order, the later is seen).
bool IsHiddenMount(const std::vector<MountEntry>& entries, const MountIndex& index, size_t i);

// A pure function of the mount table, the pins and what sysfs says about the devices. Mounts that
// a later mount hides (mounted over the same or a parent directory) get no letter. A mount whose
// device numbers are those of a mount that already has a letter (the root first, then in table
// order) is a second mount. Entries marked `onFile` take no letter, nor do those `onFile`
// answers for. Time in proportion to the table (MountIndex), whatever its shape.
HostDrives AssignDriveLetters(const std::vector<MountEntry>& entries, const DrivePins& pins,
                              const DeviceFactsLookup& facts,
                              const MountOnFileLookup& onFile = nullptr);

}  // namespace platform::host

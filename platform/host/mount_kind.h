// What kind of drive a mount stands for, decided from the mount table and sysfs alone: nothing
// here touches the mounted file system, so a dead network mount cannot hang the decision.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host/mount_table.h"

namespace platform::host {

enum class HostKind : uint8_t {
  kLocalDisk,     // a disk file system on a fixed device
  kRemovable,     // the same on a device with removable media (USB stick, card)
  kNetwork,       // nfs, cifs, sshfs and the like
  kRamDisk,       // tmpfs, zram
  kSecondMount,   // a file system that already has a letter, mounted again (bind, subvolume)
  kOptical,       // iso9660, udf, /dev/sr*
  kDriverBacked,  // FUSE and other file systems served by a driver rather than a disk
  kOverlay,       // a union of other file systems
};

// What sysfs tells about the block device behind a mount (/sys/dev/block/MAJOR:MINOR).
struct BlockDeviceFacts {
  bool known = false;      // sysfs has the device
  bool removable = false;  // "removable" of the whole disk is 1
  bool optical = false;    // a CD or DVD drive
  bool zram = false;       // a compressed RAM block device
};

// Pseudo file systems: kernel interfaces that hold no storage.
bool IsPseudoFileSystem(std::string_view fsType);

// Whether the mount can be a drive at all: not a pseudo file system, not a ramfs (which has no
// size: it answers no blocks at all), not a file mounted onto a file, not one whose mount point
// is longer than kMaxMountPointBytes, and not below /proc, /sys, /dev or /run, where the system
// keeps its own mounts.
bool IsStorageMount(const MountEntry& entry);

// Whether asking the kernel about the mount point itself can never wait on a server or a driver:
// a network or FUSE file system may not answer, so neither it nor anything below it is asked.
class MountIndex;
bool MountPointAnswersAtOnce(const std::vector<MountEntry>& entries, const MountIndex& index,
                             size_t i);

// The kind of a storage mount on its own; whether it is a second mount of a file system that
// already has a letter is decided with the letters.
HostKind KindOfMount(const MountEntry& entry, const BlockDeviceFacts& device);

}  // namespace platform::host

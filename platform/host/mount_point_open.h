// Opening a mount point whatever the length of its path. The kernel takes paths of up to
// PATH_MAX bytes in one call, but a mount can be made below that depth; such a mount point is
// opened by walking down to it, each step a path short enough, from the descriptor of the step
// before.
#pragma once

#include <cstddef>

namespace platform::host {

// Mount points up to this length are drives; one longer still is none, since every call about
// it carries its path to a worker in a buffer of this size.
inline constexpr size_t kMaxMountPointBytes = 16384;

// open(2) of an absolute `path` with `flags`, for paths of any length: the descriptor, or minus
// the error number. It makes its system calls itself and touches no state of the C library, so a
// worker sharing the program's memory may call it.
int OpenMountPoint(const char* path, int flags);

// The mount that a path is expected to lead to: its ID in the mount table and the device numbers
// of its file system. An ID of 0 asks for no check.
struct MountIdentity {
  int mountId = 0;
  unsigned major = 0;
  unsigned minor = 0;
};

// OpenMountPoint, and then whether what opened is still in that mount. A mount taken away after
// the table was read leaves its path leading to the folder beneath it, in another file system,
// whose figures are not the drive's: that is answered as ENOENT, a drive that is no longer
// there. The mount's ID tells where the kernel gives it; else its device numbers.
int OpenMountRoot(const char* path, int flags, const MountIdentity& mount);

}  // namespace platform::host

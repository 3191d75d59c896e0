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

}  // namespace platform::host

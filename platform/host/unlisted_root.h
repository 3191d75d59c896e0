// The file system that holds this process's "/" when the mount table lists no mount there: in a
// chroot whose root is a folder rather than a mount point, the kernel leaves out the mount that
// holds it (its mount point lies outside the root), yet that file system is the one C: stands for.
#pragma once

#include <vector>

#include "platform/host/mount_table.h"

namespace platform::host {

// Adds a mount at "/" for the file system of the root, told from what statx and statfs say of
// "/", when no entry is mounted at "/"; does nothing when one is, or when "/" cannot be looked at.
void AddUnlistedRoot(std::vector<MountEntry>& entries);

// The name of a file system type from the magic number statfs gives; "" for one not known here.
const char* FileSystemTypeOfMagic(long magic);

}  // namespace platform::host

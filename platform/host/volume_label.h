// Volume labels of this computer's file systems, given as DOS gives a label: at most 11
// characters, upper case, written as an 8.3 name ("ABCDEFGH.IJK") when longer than 8.
#pragma once

#include <string>
#include <string_view>

#include "platform/host/mount_table.h"

namespace platform::host {

// The DOS form of a label: characters DOS does not allow in a label become "_", letters are upper
// case, the text is cut to 11 and a dot is put after the eighth. Empty for an empty label.
std::string DosLabelForm(std::string_view label);

// Undoes udev's \xHH escapes in the names of /dev/disk/by-label.
std::string UnescapeUdevName(std::string_view name);

// The label that `byLabelDir` (normally /dev/disk/by-label) links to the mount's device, matched
// by the real path of the mount's source or by device numbers. Reads only /dev, never the mounted
// file system. Empty when there is none.
std::string LabelFromLinks(const MountEntry& entry, const char* byLabelDir = "/dev/disk/by-label");

// The label in the superblock of a block device, for systems without udev's links; reads the
// device (so it runs with the mount's time limit). Empty when there is none or it cannot be read.
std::string LabelFromDevice(const char* devicePath);

}  // namespace platform::host

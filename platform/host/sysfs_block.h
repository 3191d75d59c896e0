// What sysfs knows about a block device, found by its device numbers. Reading sysfs never touches
// a mounted file system.
#pragma once

#include "platform/host/mount_kind.h"

namespace platform::host {

// Reads /sys/dev/block/MAJOR:MINOR (or below `sysRoot`, for tests): the whole disk's "removable",
// whether it is a CD/DVD drive (a SCSI device of type 5, or a name sr*), whether it is zram.
// Device numbers of no block device (major 0) give facts that are not known.
BlockDeviceFacts ReadBlockDeviceFacts(unsigned major, unsigned minor, const char* sysRoot = "/sys");

}  // namespace platform::host

// The functions of libblkid that read a label from a device's superblock, reached through one
// table: the program loads the library the first time a device is probed (most runs find their
// labels in udev's links and never load it), while the standalone ova links it in.
#pragma once

#include <blkid/blkid.h>

namespace platform::host {

struct Blkid {
  decltype(&blkid_new_probe) newProbe = nullptr;
  decltype(&blkid_probe_set_device) setDevice = nullptr;
  decltype(&blkid_probe_enable_superblocks) enableSuperblocks = nullptr;
  decltype(&blkid_probe_set_superblocks_flags) setSuperblocksFlags = nullptr;
  decltype(&blkid_do_safeprobe) safeProbe = nullptr;
  decltype(&blkid_probe_lookup_value) lookupValue = nullptr;
  decltype(&blkid_free_probe) freeProbe = nullptr;
  bool loaded = false;
};

// The table, filled in on the first call; `loaded` is false when the library cannot be had.
const Blkid& LoadBlkid();

}  // namespace platform::host

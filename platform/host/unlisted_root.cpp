/*
 * Supplies a mount entry for "/" when the table has none, built from statx (mount ID and device
 * numbers) and statfs (type). It runs on a table already read, and a second run changes nothing,
 * since the entry it added is then found.
 */
#include "platform/host/unlisted_root.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <cstdint>

namespace platform::host {

const char* FileSystemTypeOfMagic(long magic) {
  static const struct {
    uint32_t magic;
    const char* type;
  } kTypes[] = {
      {0xEF53, "ext4"},        {0x58465342, "xfs"},      {0x9123683E, "btrfs"},
      {0xF2F52010, "f2fs"},    {0x2FC12FC1, "zfs"},      {0xCA451A4E, "bcachefs"},
      {0x3153464A, "jfs"},     {0x52654973, "reiserfs"}, {0x4D44, "vfat"},
      {0x2011BAB0, "exfat"},   {0x5346544E, "ntfs"},     {0x73717368, "squashfs"},
      {0xE0F5E1E2, "erofs"},   {0x01021994, "tmpfs"},    {0x858458F6, "ramfs"},
      {0x794C7630, "overlay"}, {0x6969, "nfs"},          {0xFF534D42, "cifs"},
      {0xFE534D42, "smb3"},    {0x01021997, "9p"},       {0x00C36400, "ceph"},
      {0x65735546, "fuse"},    {0x9660, "iso9660"},      {0x15013346, "udf"},
  };
  for (const auto& known : kTypes) {
    // Only the low 32 bits are compared, because a magic such as 0x9123683E turns negative in a
    // 32-bit long.
    if (static_cast<uint32_t>(magic) == known.magic)
      return known.type;
  }
  return "";
}

void AddUnlistedRoot(std::vector<MountEntry>& entries) {
  for (const MountEntry& entry : entries) {
    if (entry.mountPoint == "/")
      return;
  }
  struct statx facts {};
  struct statfs system {};
  // AT_STATX_DONT_SYNC accepts cached attributes, so a network file system need not ask its
  // server.
  if (::statx(AT_FDCWD, "/", AT_STATX_DONT_SYNC, STATX_MNT_ID, &facts) != 0 ||
      ::statfs("/", &system) != 0) {
    return;
  }
  MountEntry root;
  // The mount that holds the folder: its ID is the kernel's, so that the mounts made inside the
  // chroot, its children, are not taken for mounts that hide it.
  root.mountId = (facts.stx_mask & STATX_MNT_ID) != 0 ? static_cast<int>(facts.stx_mnt_id) : 0;
  // The entry is its own parent, as nothing above it is in the table; without a mount ID both are
  // 0.
  root.parentId = root.mountId;
  root.major = facts.stx_dev_major;
  root.minor = facts.stx_dev_minor;
  root.root = "/";
  root.mountPoint = "/";
  root.fsType = FileSystemTypeOfMagic(static_cast<long>(system.f_type));
  entries.insert(entries.begin(), root);
}

}  // namespace platform::host

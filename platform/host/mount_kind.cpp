/*
 * Decides from an entry's strings and from device facts gathered beforehand whether a mount can be
 * a drive, what kind it is, and whether its mount point may be asked without a wait. Small tests
 * on the type and source strings feed these decisions, and nothing is kept between calls.
 * KindOfMount expects entries that IsStorageMount let through: it does not repeat that filter, and
 * would call a "proc" entry driver-backed.
 */
#include "platform/host/mount_kind.h"

#include <algorithm>
#include <initializer_list>

#include "platform/host/mount_index.h"
#include "platform/host/mount_point_open.h"

namespace platform::host {
namespace {

bool OneOf(std::string_view value, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), value) != names.end();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "/proc" itself and everything below it.
bool AtOrBelow(std::string_view path, std::string_view top) {
  // The slash test keeps "/developer" out of "/dev", and the size test before it keeps the index
  // inside the path.
  return path == top ||
         (StartsWith(path, top) && path.size() > top.size() && path[top.size()] == '/');
}

// "fuse.sshfs" gives "sshfs"; a type without a subtype gives "".
std::string_view FuseSubtype(std::string_view fsType) {
  // The dot belongs to the prefix, so a plain "fuse" yields nothing. The result is a view into the
  // argument and lives no longer than its text.
  if (StartsWith(fsType, "fuse.") || StartsWith(fsType, "fuseblk."))
    return fsType.substr(fsType.find('.') + 1);
  return {};
}

bool IsFuse(std::string_view fsType) {
  return fsType == "fuse" || fsType == "fuseblk" || !FuseSubtype(fsType).empty();
}

bool IsNetworkType(std::string_view fsType) {
  if (OneOf(fsType,
            {"nfs",    "nfs4",     "cifs",  "smb3",      "smbfs", "smb",   "ncpfs",    "ncp",
             "9p",     "afs",      "ceph",  "glusterfs", "davfs", "coda",  "lustre",   "gpfs",
             "beegfs", "orangefs", "pvfs2", "ocfs2",     "gfs2",  "sshfs", "curlftpfs"})) {
    return true;
  }
  // "fuse.rclone" is found here by its subtype; a plain "rclone" is not, since without the prefix
  // the subtype is empty.
  return OneOf(FuseSubtype(fsType), {"sshfs", "glusterfs", "davfs", "davfs2", "curlftpfs", "s3fs",
                                     "rclone", "gcsfuse", "cephfs", "ceph-fuse", "smbnetfs",
                                     "httpfs2", "webdavfs", "goofys", "juicefs", "moosefs"});
}

// "server:/export", "user@host:path" or "//host/share": a file system that lives elsewhere.
bool IsNetworkSource(std::string_view source) {
  if (StartsWith(source, "//") && source.size() > 2)
    return true;
  // One leading slash means a local device or path, whatever colons follow it.
  if (source.empty() || source[0] == '/')
    return false;
  const size_t colon = source.find(':');
  const size_t slash = source.find('/');
  // "server:/export" has its colon at 6 and its slash at 7, so it counts; "tank/a:b" has its slash
  // first, at 4, and does not.
  return colon != std::string_view::npos && colon > 0 &&
         (slash == std::string_view::npos || slash > colon);
}

bool IsOpticalSource(std::string_view source) {
  return StartsWith(source, "/dev/sr") || StartsWith(source, "/dev/scd") ||
         StartsWith(source, "/dev/cdrom") || StartsWith(source, "/dev/dvd");
}

bool IsOverlayType(std::string_view fsType) {
  return OneOf(fsType, {"overlay", "overlayfs", "aufs", "unionfs"}) ||
         OneOf(FuseSubtype(fsType), {"unionfs", "unionfs-fuse", "mergerfs", "fuse-overlayfs"});
}

// File systems that live on a disk of their own, whatever device numbers their mount shows
// (btrfs and zfs show anonymous ones).
bool IsDiskFileSystem(std::string_view fsType) {
  return OneOf(fsType,
               {"ext2",   "ext3",  "ext4",     "xfs",    "btrfs", "jfs",   "reiserfs", "f2fs",
                "vfat",   "msdos", "fat",      "exfat",  "ntfs",  "ntfs3", "hfs",      "hfsplus",
                "apfs",   "zfs",   "bcachefs", "nilfs2", "ufs",   "minix", "squashfs", "erofs",
                "cramfs", "romfs", "jffs2",    "ubifs",  "qnx4",  "qnx6",  "befs",     "affs",
                "hpfs",   "sysv",  "omfs",     "vxfs",   "efs",   "udf",   "iso9660"});
}

}  // namespace

bool IsPseudoFileSystem(std::string_view fsType) {
  // The whole type is compared, so FUSE types stand here with their prefix. "tmpfs" is absent
  // because it does hold files: it passes IsStorageMount and becomes a RAM disk.
  return OneOf(fsType, {"proc",
                        "sysfs",
                        "cgroup",
                        "cgroup2",
                        "devpts",
                        "devtmpfs",
                        "mqueue",
                        "debugfs",
                        "tracefs",
                        "securityfs",
                        "pstore",
                        "bpf",
                        "configfs",
                        "fusectl",
                        "hugetlbfs",
                        "efivarfs",
                        "binfmt_misc",
                        "nsfs",
                        "autofs",
                        "rpc_pipefs",
                        "selinuxfs",
                        "smackfs",
                        "apparmorfs",
                        "nfsd",
                        "sockfs",
                        "pipefs",
                        "anon_inodefs",
                        "devfs",
                        "usbfs",
                        "xenfs",
                        "openpromfs",
                        "cpuset",
                        "dax",
                        "rootfs",
                        "fuse.lxcfs",
                        "fuse.portal",
                        "fuse.gvfsd-fuse",
                        "fuse.gvfs-fuse-daemon",
                        "ipathfs",
                        "qibfs",
                        "spufs",
                        "oprofilefs",
                        "gadgetfs",
                        "functionfs",
                        "vboxguest",
                        "resctrl",
                        "zonefs-meta",
                        "binder",
                        "binderfs"});
}

bool IsStorageMount(const MountEntry& entry) {
  // An entry fresh from the parser has onFile false, so it must be set before this call for a file
  // mount to be refused.
  if (IsPseudoFileSystem(entry.fsType) || entry.fsType == "ramfs" || entry.onFile)
    return false;
  // A path longer than a worker's request can carry could only be cut, and a cut path names
  // another folder: that mount is left out rather than shown with another mount's figures.
  if (entry.mountPoint.size() >= kMaxMountPointBytes)
    return false;
  for (std::string_view top : {"/proc", "/sys", "/dev", "/run"}) {
    if (AtOrBelow(entry.mountPoint, top))
      return false;
  }
  return true;
}

bool MountPointAnswersAtOnce(const std::vector<MountEntry>& entries, const MountIndex& index,
                             size_t i) {
  // The path is resolved through every folder above it, so one slow mount on the way is enough: an
  // ext4 at "/mnt/nas/disk" under an nfs at "/mnt/nas" gives false. Entry i itself is visited too.
  // The index must have been built from these same entries, since j counts into both.
  return !index.AnyAtOrAbove(i, [&](size_t j) {
    const MountEntry& other = entries[j];
    const std::string_view type = other.fsType;
    return IsNetworkType(type) || IsNetworkSource(other.source) || IsFuse(type);
  });
}

HostKind KindOfMount(const MountEntry& entry, const BlockDeviceFacts& device) {
  const std::string_view type = entry.fsType;
  // The first match wins from here on. Network comes before FUSE, or "fuse.sshfs" would end as
  // driver-backed.
  if (IsNetworkType(type) || IsNetworkSource(entry.source))
    return HostKind::kNetwork;
  // Tested before the removable flag, so that a disc drive which also reports removable media
  // stays optical.
  if (type == "iso9660" || type == "udf" || IsOpticalSource(entry.source) || device.optical)
    return HostKind::kOptical;
  // A tmpfs has major 0 and is no disk file system, so the driver-backed test below would claim
  // it. An ext4 on zram would pass for a local disk.
  if (type == "tmpfs" || device.zram || StartsWith(entry.source, "/dev/zram"))
    return HostKind::kRamDisk;
  // Before the FUSE test, because "fuse.mergerfs" is both.
  if (IsOverlayType(type))
    return HostKind::kOverlay;
  // Major 0 is an anonymous device number, with no block device behind it. A btrfs at 0:25 is
  // spared by the disk list and goes on to the last line.
  if (IsFuse(type) || (!IsDiskFileSystem(type) && entry.major == 0))
    return HostKind::kDriverBacked;
  // Facts left at their defaults, as for a device sysfs does not have, give a local disk.
  return device.removable ? HostKind::kRemovable : HostKind::kLocalDisk;
}

}  // namespace platform::host

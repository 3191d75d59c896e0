// This process's mount table, kept open so that the kernel can say when it changed, read again
// only then, with the letters given to its mounts at each reading.
#pragma once

#include <string>
#include <vector>

#include "platform/base/file_text.h"
#include "platform/host/drive_letters.h"
#include "platform/host/drive_pins.h"
#include "platform/host/mount_table.h"
#include "platform/host/mount_workers.h"

namespace platform::host {

class LiveMountTable {
 public:
  static constexpr const char* kOwnTable = "/proc/self/mountinfo";

  // Opens the table at `path`; nothing is read before Load.
  explicit LiveMountTable(const std::string& path);
  ~LiveMountTable();
  LiveMountTable(const LiveMountTable&) = delete;
  LiveMountTable& operator=(const LiveMountTable&) = delete;

  // False, with the reason, when the table could not be opened: without it no drive can be
  // told, and an empty table would read as a computer without drives.
  bool Opened(std::string& error) const;
  // Reads the table (again) and gives the letters, `pins` kept.
  void Load(const DrivePins& pins);
  // Whether the kernel says the table changed since it was last read.
  bool Changed() const;

  const HostDrives& Drives() const { return drives_; }
  // The drive (1 = A:) when it is present; else null.
  const HostDrive* Present(int drive) const;
  // The mount of a present drive.
  const MountEntry& EntryOf(int drive) const { return entries_[drives_[drive].entry]; }
  // Names the present drive's mount point and mount in `request`: the mount it must still lead
  // to when the table is the kernel's; a table from elsewhere names mounts the kernel does not
  // know.
  void NameMount(MountRequest& request, int drive) const;
  void NameMount(char (&path)[kMaxMountPointBytes], MountIdentity& mount, int drive) const;

 private:
  std::string path_;
  int fd_ = -1;
  int openError_ = 0;  // errno of opening the table
  // The table is this process's own, so that its mount IDs are the kernel's and what a mount
  // point leads to can be checked against them.
  bool own_ = false;
  // The table's text as last read; kept, so that a reading after a change reuses its memory.
  platform::WholeText text_;
  std::vector<MountEntry> entries_;
  HostDrives drives_{};
};

// Mount points that do not fit are no drives (IsStorageMount), so nothing is cut here.
void CopyMountPath(char (&to)[kMaxMountPointBytes], const std::string& from);

}  // namespace platform::host

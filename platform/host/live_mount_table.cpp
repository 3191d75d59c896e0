#include "platform/host/live_mount_table.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/file_text.h"
#include "platform/host/mount_index.h"
#include "platform/host/sysfs_block.h"
#include "platform/host/unlisted_root.h"

namespace platform::host {
namespace {

// A file bind-mounted onto a file has a file for its mount point; the kernel mounts a folder
// only onto a folder, so the type of the mount point tells. It is read from what the kernel
// holds (AT_STATX_DONT_SYNC), and only where no server or driver could keep the answer waiting.
bool MountPointIsFile(const std::vector<MountEntry>& entries, const MountIndex& index, size_t i) {
  if (!MountPointAnswersAtOnce(entries, index, i))
    return false;
  struct statx facts {};
  return ::statx(AT_FDCWD, entries[i].mountPoint.c_str(),
                 AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, STATX_TYPE,
                 &facts) == 0 &&
         (facts.stx_mask & STATX_TYPE) != 0 && !S_ISDIR(facts.stx_mode);
}

}  // namespace

void CopyMountPath(char (&to)[kMaxMountPointBytes], const std::string& from) {
  std::snprintf(to, sizeof to, "%s", from.c_str());
}

LiveMountTable::LiveMountTable(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), own_(path == kOwnTable) {
  if (fd_ < 0)
    openError_ = errno;
}

LiveMountTable::~LiveMountTable() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool LiveMountTable::Opened(std::string& error) const {
  if (fd_ >= 0)
    return true;
  error = "the mount table " + path_ + " cannot be read: " + std::strerror(openError_);
  return false;
}

void LiveMountTable::Load(const DrivePins& pins) {
  std::string_view text;
  if (fd_ >= 0) {
    // Reading the open file to its end also tells the kernel which change we have seen.
    ::lseek(fd_, 0, SEEK_SET);
    text_.ReadUntilEnd(fd_);
    text = text_.View();
  }
  entries_ = ParseMountInfo(text);
  if (own_)
    AddUnlistedRoot(entries_);
  drives_ = AssignDriveLetters(
      entries_, pins,
      [](unsigned major, unsigned minor) { return ReadBlockDeviceFacts(major, minor); },
      [this](const MountIndex& index, size_t i) { return MountPointIsFile(entries_, index, i); });
}

bool LiveMountTable::Changed() const {
  if (fd_ < 0)
    return false;
  pollfd changed{fd_, POLLPRI, 0};
  return ::poll(&changed, 1, 0) > 0 && (changed.revents & (POLLERR | POLLPRI)) != 0;
}

const HostDrive* LiveMountTable::Present(int drive) const {
  if (drive < 1 || drive > 26 || !drives_[drive].present)
    return nullptr;
  return &drives_[drive];
}

void LiveMountTable::NameMount(MountRequest& request, int drive) const {
  NameMount(request.path, request.mount, drive);
}

void LiveMountTable::NameMount(char (&path)[kMaxMountPointBytes], MountIdentity& mount,
                               int drive) const {
  const MountEntry& entry = EntryOf(drive);
  CopyMountPath(path, entry.mountPoint);
  mount = own_ ? MountIdentity{entry.mountId, entry.major, entry.minor} : MountIdentity{};
}

}  // namespace platform::host

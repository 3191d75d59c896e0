/*
 * Sorts a name by what it stands for, and opens or adjusts the file that gets written.
 * ExamineFileTarget describes one moment and opens nothing. The other two work with descriptors:
 * OpenWithoutWaiting returns one, and KeepModeAndOwner changes one that the caller already holds
 * open.
 */
#include "platform/base/file_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode))
    return "it is a folder";
  if (S_ISSOCK(mode))
    return "it is a socket";
  if (S_ISBLK(mode))
    return "it is a block device";
  return "it is neither a file nor a character device nor a FIFO";
}

}  // namespace

FileTarget ExamineFileTarget(const std::string& name, bool onlyOwnLinks) {
  // The kind starts as kRefused, so an early return has to set only the reason.
  FileTarget target;
  target.path = name;
  if (name.empty()) {
    target.reason = "no name was given";
    return target;
  }
  struct stat entry {};
  if (::lstat(name.c_str(), &entry) != 0) {
    // A missing parent folder gives ENOENT too, so kAbsent does not promise that the file can be
    // created.
    if (errno == ENOENT) {
      target.kind = FileTarget::Kind::kAbsent;
    } else {
      target.reason = std::strerror(errno);
    }
    return target;
  }
  if (S_ISLNK(entry.st_mode)) {
    if (onlyOwnLinks && entry.st_uid != ::geteuid()) {
      target.reason = "it is a link of another user";
      return target;
    }
    char resolved[PATH_MAX];
    if (::realpath(name.c_str(), resolved) == nullptr) {
      target.reason = errno == ENOENT
                          ? "it is a link to nothing"
                          : std::string("its link cannot be followed: ") + std::strerror(errno);
      return target;
    }
    target.path = resolved;
    // Overwrites the link's own data, so that the tests below judge what the link names.
    if (::stat(resolved, &entry) != 0) {
      target.reason = std::strerror(errno);
      return target;
    }
  }
  target.info = entry;
  if (S_ISREG(entry.st_mode)) {
    target.kind = FileTarget::Kind::kRegular;
  } else if (S_ISCHR(entry.st_mode) || S_ISFIFO(entry.st_mode)) {
    target.kind = FileTarget::Kind::kStream;
  } else {
    target.reason = KindOf(entry.st_mode);
  }
  return target;
}

bool KeepModeAndOwner(int fd, const struct stat& old) {
  // The mask drops the file type bits: 0100644 becomes 0644.
  if (::fchmod(fd, old.st_mode & 07777) != 0)
    return false;
  // Root writing a user's file hands it back to the user; anyone else cannot give a file away,
  // and then the new file is simply theirs.
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not ours to give away: the new file stays the writer's.
    }
  }
  return true;
}

int OpenWithoutWaiting(const std::string& path, int flags, mode_t mode) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  // The flag was needed for the open alone. Unless the caller asked for it, it is cleared, so that
  // a write to a full FIFO waits instead of failing with EAGAIN.
  if (fd >= 0 && (flags & O_NONBLOCK) == 0)
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace platform

#include "platform/host/mount_point_open.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/host/raw_syscalls.h"

namespace platform::host {

int OpenMountPoint(const char* path, int flags) {
  const size_t length = std::strlen(path);
  if (length < PATH_MAX || path[0] != '/')
    return raw::OpenAt(AT_FDCWD, path, flags);
  // Steps of whole folders, each shorter than PATH_MAX, from the root down; every step but the
  // last only needs a place to go on from.
  int at = raw::OpenAt(AT_FDCWD, "/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  size_t begin = 1;
  while (at >= 0) {
    size_t end = length;
    if (end - begin >= PATH_MAX) {
      end = begin + PATH_MAX - 1;
      while (end > begin && path[end] != '/') --end;
      if (end == begin) {  // one name longer than any the kernel takes
        raw::Close(at);
        return -ENAMETOOLONG;
      }
    }
    char step[PATH_MAX];
    std::memcpy(step, path + begin, end - begin);
    step[end - begin] = '\0';
    const bool last = end == length;
    const int next = raw::OpenAt(at, step, last ? flags : O_PATH | O_DIRECTORY | O_CLOEXEC);
    raw::Close(at);
    if (last || next < 0)
      return next;
    at = next;
    begin = end + 1;
  }
  return at;
}

int OpenMountRoot(const char* path, int flags, const MountIdentity& mount) {
  const int fd = OpenMountPoint(path, flags);
  if (fd < 0 || mount.mountId == 0)
    return fd;
  struct statx facts {};
  if (raw::Sys(SYS_statx, fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &facts) != 0)
    return fd;  // nothing to tell by: the calls on it will say what they find
  const bool same = (facts.stx_mask & STATX_MNT_ID) != 0
                        ? facts.stx_mnt_id == static_cast<uint64_t>(mount.mountId)
                        : facts.stx_dev_major == mount.major && facts.stx_dev_minor == mount.minor;
  if (same)
    return fd;
  raw::Close(fd);
  return -ENOENT;
}

}  // namespace platform::host

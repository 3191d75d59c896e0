#include "platform/host/mount_point_open.h"

#include <fcntl.h>
#include <limits.h>

#include <cerrno>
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

}  // namespace platform::host

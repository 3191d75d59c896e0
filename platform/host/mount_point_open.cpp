#include "platform/host/mount_point_open.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::host {

int OpenMountPoint(const char* path, int flags) {
  const size_t length = std::strlen(path);
  if (length < PATH_MAX || path[0] != '/')
    return ::open(path, flags);
  // Steps of whole folders, each shorter than PATH_MAX, from the root down; every step but the
  // last only needs a place to go on from.
  int at = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  size_t begin = 1;
  while (at >= 0) {
    size_t end = length;
    if (end - begin >= PATH_MAX) {
      end = begin + PATH_MAX - 1;
      while (end > begin && path[end] != '/') --end;
      if (end == begin) {  // one name longer than any the kernel takes
        ::close(at);
        errno = ENAMETOOLONG;
        return -1;
      }
    }
    char step[PATH_MAX];
    std::memcpy(step, path + begin, end - begin);
    step[end - begin] = '\0';
    const bool last = end == length;
    const int next = ::openat(at, step, last ? flags : O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int error = errno;
    ::close(at);
    if (last || next < 0) {
      errno = error;
      return next;
    }
    at = next;
    begin = end + 1;
  }
  return -1;
}

}  // namespace platform::host

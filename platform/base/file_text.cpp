#include "platform/base/file_text.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool AppendUntilEnd(int fd, std::string& text) {
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got == 0)
      return true;
    if (errno != EINTR)
      return false;
  }
}

}  // namespace platform

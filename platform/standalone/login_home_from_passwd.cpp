// The standalone ova's user database: a static program cannot take in the C library's name
// services, which are shared libraries, so it reads /etc/passwd, where the local users are.
#include <fcntl.h>
#include <unistd.h>

#include "platform/base/file_text.h"
#include "platform/base/login_home.h"

namespace platform {

std::string LoginHomeFolder() {
  const int fd = ::open("/etc/passwd", O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return "";
  std::string text;
  const bool read = AppendUntilEnd(fd, text);
  ::close(fd);
  return read ? HomeFolderInPasswd(text, ::getuid()) : "";
}

}  // namespace platform

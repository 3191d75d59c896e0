#include "platform/host/sysfs_block.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace platform::host {
namespace {

// The first line of a small sysfs file; empty when there is none.
std::string ReadLine(const std::string& path) {
  char buffer[64] = {};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return {};
  const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  if (got <= 0)
    return {};
  std::string line(buffer, static_cast<size_t>(got));
  const size_t end = line.find('\n');
  return end == std::string::npos ? line : line.substr(0, end);
}

bool Exists(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

}  // namespace

BlockDeviceFacts ReadBlockDeviceFacts(unsigned major, unsigned minor, const char* sysRoot) {
  BlockDeviceFacts facts;
  if (major == 0)
    return facts;
  // The link leads to the device's folder (../../devices/.../block/sda/sda1); the path through
  // the link's own folder reaches it without resolving every step.
  char link[96];
  std::snprintf(link, sizeof link, "%s/dev/block/%u:%u", sysRoot, major, minor);
  char target[PATH_MAX];
  const ssize_t length = ::readlink(link, target, sizeof target - 1);
  if (length <= 0)
    return facts;
  target[length] = '\0';
  std::string disk =
      target[0] == '/' ? std::string(target) : std::string(sysRoot) + "/dev/block/" + target;
  // A partition sits inside the directory of its disk, which holds "removable".
  if (Exists(disk + "/partition")) {
    const size_t slash = disk.rfind('/');
    if (slash != std::string::npos)
      disk.resize(slash);
  }
  facts.known = true;
  facts.removable = ReadLine(disk + "/removable") == "1";
  const std::string name = disk.substr(disk.rfind('/') + 1);
  facts.zram = name.compare(0, 4, "zram") == 0;
  facts.optical = name.compare(0, 2, "sr") == 0 || ReadLine(disk + "/device/type") == "5";
  return facts;
}

}  // namespace platform::host

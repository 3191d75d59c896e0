#include "platform/host/volume_label.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/host/blkid_functions.h"

namespace platform::host {

std::string DosLabelForm(std::string_view label) {
  std::string form;
  for (char c : label) {
    if (form.size() == 11)
      break;
    const unsigned char u = static_cast<unsigned char>(c);
    const bool allowed = u >= 0x20 && u < 0x7F && std::strchr("*?/\\|.,;:+=[]<>\"", c) == nullptr;
    form.push_back(allowed ? static_cast<char>(std::toupper(u)) : '_');
  }
  while (!form.empty() && form.back() == ' ') form.pop_back();
  if (form.size() > 8)
    form.insert(8, 1, '.');
  return form;
}

std::string UnescapeUdevName(std::string_view name) {
  std::string text;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
      const char hex[3] = {name[i + 2], name[i + 3], '\0'};
      text.push_back(static_cast<char>(std::strtol(hex, nullptr, 16)));
      i += 3;
      continue;
    }
    text.push_back(name[i]);
  }
  return text;
}

namespace {

// The real path of a path into /dev, resolved within the /dev file system alone. A link that
// leads out of it is not followed (anyone may put a link in /dev/shm, which is a mount of its
// own), so the lookup never waits on a mounted file system. False when there is none.
bool RealDevicePath(const std::string& path, char (&real)[PATH_MAX]) {
  if (path.compare(0, 5, "/dev/") != 0)
    return false;
  const int dev = ::open("/dev", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dev < 0)
    return false;
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS;
  const long fd = ::syscall(SYS_openat2, dev, path.c_str() + 5, &how, sizeof how);
  ::close(dev);
  if (fd < 0)
    return false;
  char link[48];
  std::snprintf(link, sizeof link, "/proc/self/fd/%ld", fd);
  const ssize_t length = ::readlink(link, real, sizeof real - 1);
  ::close(static_cast<int>(fd));
  if (length <= 0)
    return false;
  real[length] = '\0';
  return true;
}

}  // namespace

void LabelLinks::Read() {
  read_ = true;
  links_.clear();
  DIR* dir = ::opendir(folder_.c_str());
  if (dir == nullptr)
    return;
  while (const dirent* item = ::readdir(dir)) {
    if (item->d_name[0] == '.')
      continue;
    const std::string link = folder_ + "/" + item->d_name;
    char target[PATH_MAX];
    if (::realpath(link.c_str(), target) == nullptr)
      continue;
    Link found{item->d_name, target};
    struct stat device {};
    if (::stat(target, &device) == 0 && S_ISBLK(device.st_mode)) {
      found.blockDevice = true;
      found.major = ::major(device.st_rdev);
      found.minor = ::minor(device.st_rdev);
    }
    links_.push_back(std::move(found));
  }
  ::closedir(dir);
}

void LabelLinks::Forget() {
  read_ = false;
  links_.clear();
}

std::string LabelLinks::LabelOf(const MountEntry& entry) {
  if (!read_)
    Read();
  if (links_.empty())
    return {};
  // Only a device path is resolved: a source elsewhere can be a path into a dead share, and
  // looking it up here would wait on that share without a time limit. The links lead into /dev.
  char source[PATH_MAX];
  const bool haveSource = RealDevicePath(entry.source, source);
  for (const Link& link : links_) {
    const bool same = (haveSource && link.target == source) ||
                      (entry.major != 0 && link.blockDevice && link.major == entry.major &&
                       link.minor == entry.minor);
    if (same)
      return UnescapeUdevName(link.name);
  }
  return {};
}

std::string LabelFromDevice(const char* devicePath) {
  // A device that cannot be opened (no permission, no medium) has no label to give; finding
  // that out first spares loading the library.
  const int fd = ::open(devicePath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return {};
  struct stat device {};
  std::string label;
  const Blkid& blkid = LoadBlkid();
  blkid_probe probe = nullptr;
  if (::fstat(fd, &device) == 0 && S_ISBLK(device.st_mode) && blkid.loaded)
    probe = blkid.newProbe();
  if (probe != nullptr) {
    const char* value = nullptr;
    if (blkid.setDevice(probe, fd, 0, 0) == 0) {
      blkid.enableSuperblocks(probe, 1);
      blkid.setSuperblocksFlags(probe, BLKID_SUBLKS_LABEL);
      if (blkid.safeProbe(probe) == 0 && blkid.lookupValue(probe, "LABEL", &value, nullptr) == 0 &&
          value != nullptr) {
        label = value;
      }
    }
    blkid.freeProbe(probe);
  }
  ::close(fd);
  return label;
}

}  // namespace platform::host

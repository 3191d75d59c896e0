/*
 * Replaces a file's contents by writing a temporary file beside it and renaming that over the
 * path, so a reader finds either the old text or the new. The order matters: mode and owner, data,
 * fsync, close, rename, then a sync of the folder. A failure before the rename removes the
 * temporary and leaves the old file as it was. Leftovers of killed runs are cleared first.
 */
#include "platform/kernel/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/base/file_target.h"

namespace platform {
namespace {

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = ::write(fd, text.data(), text.size());
    if (wrote < 0 && errno == EINTR)
      continue;
    // A short write is no failure; the loop goes on with what is left.
    if (wrote <= 0)
      return false;
    text.remove_prefix(static_cast<size_t>(wrote));
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Temporary files of earlier replacements of `base` that were killed before their rename:
// ".BASE.PID.N.tmp" whose process is gone (or is this one, which is not writing it now).
void RemoveLeftTemporaries(const std::string& folder, const std::string& base) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr)
    return;
  const std::string prefix = "." + base.substr(0, 64) + ".";
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // At least one character must stand between prefix and ".tmp". For base "A.INI",
    // ".A.INI.1234.7.tmp" leaves "1234.7.tmp", from which 1234 is read.
    if (name.size() <= prefix.size() + 4 || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - 4) != ".tmp")
      continue;
    char* end = nullptr;
    const std::string rest(name.substr(prefix.size()));
    const long pid = std::strtol(rest.c_str(), &end, 10);
    if (end == rest.c_str() || *end != '.' || pid <= 0)
      continue;
    // Signal 0 only tests for the process. Failing with EPERM means it lives under another user,
    // so only ESRCH counts as gone.
    const bool gone =
        pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    if (gone)
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view text) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode))
    return false;

  RemoveLeftTemporaries(folder, base);
  // A name of our own in the same folder, so that the rename stays on one file system.
  static unsigned serial = 0;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder + "." + base.substr(0, 64) + "." + std::to_string(::getpid()) + "." +
                std::to_string(++serial) + ".tmp";
    // O_EXCL refuses a name that exists, and the next attempt takes a new serial; other errors end
    // the attempts.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno != EEXIST)
      return false;
  }
  if (fd < 0)
    return false;
  bool ok = true;
  if (exists)
    ok = KeepModeAndOwner(fd, old);
  // Data reaches the disk before the rename, or a crash could leave the path naming an incomplete
  // file.
  ok = ok && WriteAll(fd, text) && ::fsync(fd) == 0;
  // close stands first so that it runs even when an earlier step failed.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace platform

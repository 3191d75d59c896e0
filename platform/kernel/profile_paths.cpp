// Where profile files live. A name without a directory is a file of the Windows directory and
// never anything else: "..", "." and the empty name are refused rather than resolved.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/base/config_folder.h"
#include "platform/kernel/kernel.h"
#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"

namespace platform {

std::string WindowsDirectoryPath() {
  std::string folder = CurrentPc().WindowsDirectory();
  if (folder.empty())
    folder = ConfigurationFolder();
  return folder;
}

std::string ProfileFilePath(const char* fileName) {
  if (fileName == nullptr || fileName[0] == '\0')
    return {};
  if (std::strchr(fileName, '/') != nullptr)
    return fileName;  // a path of its own, taken as the caller gave it
  if (std::strcmp(fileName, ".") == 0 || std::strcmp(fileName, "..") == 0)
    return {};
  const std::string folder = WindowsDirectoryPath();
  if (folder.empty())
    return {};  // no folder for settings: nothing to read or write
  const std::string exact = folder + "/" + fileName;
  struct stat info {};
  if (::lstat(exact.c_str(), &info) == 0)
    return exact;
  // DOS names know no case: KOVA.INI is also the kova.ini a user made by hand.
  std::string found = exact;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (::strcasecmp(entry->d_name, fileName) == 0) {
        found = folder + "/" + entry->d_name;
        break;
      }
    }
    ::closedir(dir);
  }
  return found;
}

}  // namespace platform

/*
 * Picks the settings folder from the environment first, the login home next and a folder under
 * /tmp last. The first source that yields a name wins, and only the /tmp one is created or
 * inspected here. An empty result means that no folder is usable.
 */
#include "platform/base/config_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/base/login_home.h"

namespace platform {

std::string PrivateFallbackFolder(const std::string& temporary, unsigned uid) {
  const std::string folder = temporary + "/ovametric-" + std::to_string(uid);
  ::mkdir(folder.c_str(), 0700);
  // lstat: a link planted under that name is no folder of ours.
  struct stat info {};
  // The result of mkdir goes unread because the folder may exist from an earlier run; this test
  // decides either way. Mode 0750 leaves 050 under the mask and is refused.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid ||
      (info.st_mode & 077) != 0)
    return {};
  return folder + "/config";
}

std::string ConfigurationFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/')
    return std::string(xdg) + "/ovametric";
  const char* set = std::getenv("HOME");
  std::string home = set != nullptr ? set : "";
  if (home.empty())
    home = LoginHomeFolder();
  if (!home.empty())
    return home + "/.config/ovametric";
  const std::string folder = PrivateFallbackFolder("/tmp", ::getuid());
  static bool told = false;
  if (folder.empty() && !told) {
    told = true;
    std::fprintf(stderr,
                 "ovametric: no folder for settings: HOME is not set, the user has no home "
                 "folder, and /tmp/ovametric-%u is not a private folder of the user\n",
                 static_cast<unsigned>(::getuid()));
  }
  return folder;
}

}  // namespace platform

/*
 * Builds the folder's path without creating it, trying an absolute XDG_CONFIG_HOME, then HOME,
 * then LoginHomeFolder, and at last /tmp.
 */
#include "platform/config_folder.h"

#include <cstdlib>

#include "platform/login_home.h"

namespace platform {

std::string ConfigurationFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/')
    return std::string(xdg) + "/ovametric";
  const char* set = std::getenv("HOME");
  std::string home = set != nullptr ? set : "";
  if (home.empty())
    home = LoginHomeFolder();
  if (home.empty())
    home = "/tmp";
  return home + "/.config/ovametric";
}

}  // namespace platform

// Where the files a user keeps live: $XDG_CONFIG_HOME/ovametric, else ~/.config/ovametric.
#pragma once

#include <string>

namespace platform {

std::string ConfigurationFolder();

}  // namespace platform

// Where the files a user keeps live: $XDG_CONFIG_HOME/ovametric, else ~/.config/ovametric (the
// home folder from HOME, else from the user database). A user with neither gets a folder of their
// own, /tmp/ovametric-UID/config, whose parent is made private to the user and checked to be
// theirs, so that no other user can plant or read what is kept there.
#pragma once

#include <string>

namespace platform {

// The folder, or "" when there is none to be had (the private folder under /tmp exists and is
// not the user's own, private one): then nothing is read from it or written to it, and the
// first call says so on standard error.
std::string ConfigurationFolder();

// The fallback alone, for `uid`'s folder under `temporary` (tests): "" when it is not private.
std::string PrivateFallbackFolder(const std::string& temporary, unsigned uid);

}  // namespace platform

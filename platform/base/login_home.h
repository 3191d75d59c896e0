// The home folder of the user the program runs as, from the user database, for when HOME is not
// set: "" when the user has none there.
#pragma once

#include <string>

namespace platform {

std::string LoginHomeFolder();

// The home folder of user `uid` in `passwd`, the text of a file laid out as /etc/passwd
// (name:password:uid:gid:comment:home:shell a line); "" when no line names the user.
std::string HomeFolderInPasswd(const std::string& passwd, unsigned uid);

}  // namespace platform

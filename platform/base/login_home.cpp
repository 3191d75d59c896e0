// The user database as the C library gives it, through its name services.
// The standalone ova links platform/standalone/login_home_from_passwd.cpp instead of this file
// (cmake/ova.cmake): this file must define nothing but what that one defines.
#include "platform/base/login_home.h"

#include <pwd.h>
#include <unistd.h>

namespace platform {

std::string LoginHomeFolder() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace platform

// Where the program runs from and whether a desktop is named: what both the SDL module's loader
// and the standalone ova's hand-over to ovametric go by.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/display/sdl_module.h"

namespace platform::display {

bool HostDisplayNamed() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && x[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0)
    return {};
  path[length] = '\0';
  char* slash = std::strrchr(path, '/');
  if (slash == nullptr)
    return {};
  slash[1] = '\0';
  return path;
}

}  // namespace platform::display

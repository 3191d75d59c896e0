// The standalone ova's graphics window: a chart on the SDL display is shown by ovametric, installed
// beside ova, as a static program cannot load the SDL module (sdl_module_in_ovametric.cpp). The
// run starts over there as the same edition, with the same command line and environment. The
// graphics screen is opened before anything of the chart is drawn or traced, so the hand-over
// shows nowhere.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/file_text.h"
#include "platform/display/graphics_window.h"
#include "platform/display/sdl_module.h"

namespace platform::display {

std::unique_ptr<GraphicsWindow> OpenGraphicsWindow(const char*, int, int, std::string* error) {
  std::string reason;
  const std::string folder = ProgramFolder();
  if (!HostDisplayNamed()) {
    reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  } else if (folder.empty()) {
    reason = "the program's own folder cannot be found, so neither can ovametric";
  } else {
    // The command line as the kernel keeps it, the program's name first: ovametric started as
    // ova runs the DOS edition.
    std::string line;
    const int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      AppendUntilEnd(fd, line);
      ::close(fd);
    }
    std::vector<char*> arguments;
    for (size_t at = 0; at < line.size(); at += std::strlen(line.c_str() + at) + 1)
      arguments.push_back(line.data() + at);
    arguments.push_back(nullptr);
    const std::string program = folder + "ovametric";
    if (arguments.size() > 1)
      ::execv(program.c_str(), arguments.data());
    reason = program + " cannot be started: " + std::strerror(errno);
  }
  if (error != nullptr)
    *error = reason;
  return nullptr;
}

}  // namespace platform::display

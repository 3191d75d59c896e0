// The standalone ova has no SDL display of its own: a static program has no dynamic loader to take
// in the SDL module and the shared libraries it links (SDL2, the C library). A chart on the SDL
// display is therefore shown by ovametric, installed beside ova: the run starts over there as the
// same edition, with the same command line and environment. The graphics screen is opened before
// anything of the chart is drawn or traced, so the hand-over shows nowhere.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/graphics_window.h"
#include "platform/display/sdl_module.h"
#include "platform/file_text.h"

namespace platform::display {
namespace {

constexpr char kInOvametric[] = "the SDL display is shown by ovametric, not by this ova";

}  // namespace

SdlModuleEntry LoadSdlModule(const std::string&, std::string* error) {
  if (error != nullptr)
    *error = kInOvametric;
  return nullptr;
}

void* LoadSdlModuleSymbol(const std::string&, const char*, std::string* error) {
  if (error != nullptr)
    *error = kInOvametric;
  return nullptr;
}

std::unique_ptr<Display> MakeSdlDisplay(DisplayClient*, std::string* error) {
  if (error != nullptr)
    *error = std::string("no display is available (") + kInOvametric + ")";
  return nullptr;
}

bool SdlDisplayReachable() {
  return false;
}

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

// The standalone ova has no SDL display of its own: a static program has no dynamic loader to take
// in the SDL module and the shared libraries it links (SDL2, the C library). A chart on the SDL
// display is therefore shown by ovametric, installed beside ova (graphics_window_in_ovametric.cpp);
// here the module is never found and the window edition's SDL display never reachable.
#include <string>

#include "platform/display/display.h"
#include "platform/display/sdl_module.h"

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

}  // namespace platform::display

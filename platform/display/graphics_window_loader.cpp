// Opens the graphics-screen window through the SDL display module.
// The standalone ova links platform/standalone/graphics_window_in_ovametric.cpp instead of this
// file (cmake/ova.cmake): this file must define nothing but what that one defines.
#include "platform/display/graphics_window.h"
#include "platform/display/sdl_module.h"

namespace platform::display {

// Each step runs only if the one before it succeeded, so without a named desktop the module is
// never loaded; the step that fails supplies the reason.
std::unique_ptr<GraphicsWindow> OpenGraphicsWindow(const char* title, int width, int height,
                                                   std::string* error) {
  std::string reason;
  std::unique_ptr<GraphicsWindow> window;
  const std::string folder = ProgramFolder();
  if (!HostDisplayNamed()) {
    reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  } else if (folder.empty()) {
    reason = "the program's own folder cannot be found, so neither can the SDL display module";
  } else if (void* symbol = LoadSdlModuleSymbol(folder, kGraphicsWindowEntryName, &reason)) {
    auto entry = reinterpret_cast<GraphicsWindowEntry>(symbol);
    // The module checks the stamp before it starts video, and answers null with its own message in
    // reason on a mismatch.
    window.reset(entry(kGraphicsWindowStamp, title, width, height, &reason));
  }
  // On success *error keeps whatever it held, so only the returned pointer tells the outcome.
  if (!window && error != nullptr)
    *error = reason;
  return window;
}

}  // namespace platform::display

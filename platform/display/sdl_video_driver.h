// Part of the SDL display module: starting SDL's video on a desktop a person sees.
#pragma once

#include <SDL.h>

#include <cstring>
#include <string>

namespace platform::display {

// Starts SDL's video subsystem, true when it runs on a real desktop (X11 or Wayland). SDL also
// starts where no desktop answers: with DISPLAY naming an X server that is not there, it falls
// back to its offscreen driver, whose windows nobody can see or close, and a program that took
// that for a display would wait there for ever. Such a start is undone and counts as none.
inline bool StartVideoOnADesktop(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error != nullptr)
      *error = SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0))
    return true;
  if (error != nullptr)
    *error = std::string("no X11 or Wayland desktop answers; SDL offers only its ") +
             (driver != nullptr ? driver : "unknown") + " video driver";
  // Nothing else of SDL runs yet; SDL_Quit also lets go of what the start took (its D-Bus
  // connection).
  SDL_Quit();
  return false;
}

}  // namespace platform::display

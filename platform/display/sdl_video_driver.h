// Part of the SDL display module: starting SDL's video on a desktop a person sees.
#pragma once

#include <SDL.h>
#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace platform::display {

// Xlib's own answer to a lost connection (the X server ended, the session logged out) is exit(),
// whose static destructors then shut SDL down over the dead connection and spin there for ever.
// The program ends at once instead, with a word on standard error.
inline int EndOnLostXConnection(void*) {
  const std::string text =
      std::string(program_invocation_short_name) + ": the connection to the X display was lost\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
  ::_exit(1);
}

// SDL opens libX11 itself; its handler hook is found in the copy already loaded.
inline void EndOnLostXConnectionOnceStarted() {
  void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (x11 == nullptr)
    return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(x11, "XSetIOErrorHandler")))
    set(EndOnLostXConnection);
  ::dlclose(x11);  // SDL keeps its own reference
}

// Starts SDL's video subsystem, true when it runs on a real desktop (X11 or Wayland). SDL also
// starts where no desktop answers: with DISPLAY naming an X server that is not there, it falls
// back to its offscreen driver, whose windows nobody can see or close, and a program that took
// that for a display would wait there for ever. Such a start is undone and counts as none.
inline bool StartVideoOnADesktop(std::string* error) {
  // The windows show pictures made in memory: the X server's own shared-memory images put them
  // on the screen without an OpenGL context, whose driver crashes when the connection is lost.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error != nullptr)
      *error = SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
    EndOnLostXConnectionOnceStarted();
    return true;
  }
  if (driver != nullptr && std::strcmp(driver, "wayland") == 0)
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

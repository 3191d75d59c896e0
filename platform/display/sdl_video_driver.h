// Part of the SDL display module: starting SDL's video on a desktop a person sees.
#pragma once

#include <SDL.h>
#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <cstdlib>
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

// SDL wakes a wait of its own by sending an event to the window over a second connection to the
// X server. When the program closes the window just after such a wake-up (a key that ends the
// wait), the server may take the window's destruction first and answer the late event with
// BadWindow, which Xlib's own handler turns into an exit() with the error on standard error,
// before the program has said what it was ending for. An event to a window that is gone has
// nobody to reach and is no fault of the program's; every other error goes to the handler before.
//
// Xlib's error event, as its header lays it out (the header itself is not included: its names,
// Display among them, would clash with ours).
struct XlibErrorEvent {
  int type;
  void* display;
  unsigned long resourceId;
  unsigned long serial;
  unsigned char errorCode;
  unsigned char requestCode;
  unsigned char minorCode;
};
using XlibErrorHandler = int (*)(void* display, XlibErrorEvent* error);
inline constexpr unsigned char kXlibBadWindow = 3;
inline constexpr unsigned char kXlibSendEventRequest = 25;

inline XlibErrorHandler& HandlerBeforeOurs() {
  static XlibErrorHandler before = nullptr;
  return before;
}
inline int PassOverEventsToGoneWindows(void* display, XlibErrorEvent* error) {
  if (error->requestCode == kXlibSendEventRequest && error->errorCode == kXlibBadWindow)
    return 0;
  return HandlerBeforeOurs() != nullptr ? HandlerBeforeOurs()(display, error) : 0;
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

// Set before SDL starts, since SDL keeps the handler it finds and puts it back when it shuts
// down, which is when the late answer is read. libX11 stays loaded for SDL to find.
inline void PassOverEventsToGoneWindowsBeforeStart() {
  static bool done = false;
  if (done)
    return;
  done = true;
  void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (x11 == nullptr)
    return;  // SDL will not use X11 either
  using SetHandler = XlibErrorHandler (*)(XlibErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(x11, "XSetErrorHandler")))
    HandlerBeforeOurs() = set(PassOverEventsToGoneWindows);
}

// Starts SDL's video subsystem, true when it runs on a real desktop (X11 or Wayland). SDL also
// starts where no desktop answers: with DISPLAY naming an X server that is not there, it falls
// back to its offscreen driver, whose windows nobody can see or close, and a program that took
// that for a display would wait there for ever. Such a start is undone and counts as none.
inline bool StartVideoOnADesktop(std::string* error) {
  // The windows show pictures made in memory: the X server's own shared-memory images put them
  // on the screen without an OpenGL context, whose driver crashes when the connection is lost.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Without XDG_RUNTIME_DIR a Wayland compositor can only be named by its socket's full path;
  // otherwise SDL's probe of it fails and its library says so on standard error.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((runtime == nullptr || runtime[0] == '\0') && (wayland == nullptr || wayland[0] != '/'))
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,offscreen", SDL_HINT_DEFAULT);
  PassOverEventsToGoneWindowsBeforeStart();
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

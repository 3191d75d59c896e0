// A virtual X server for tests of real windows, and pictures of its screen.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/gdi/surface.h"

namespace test_support {

// The path of an executable found on PATH, "" when there is none.
std::string FindProgram(const char* name);

// Xvfb on a free display number, stopped (by its own process id) when this goes.
class VirtualX {
 public:
  VirtualX() = default;
  ~VirtualX();
  VirtualX(const VirtualX&) = delete;
  VirtualX& operator=(const VirtualX&) = delete;
  // Starts a server with one screen of width x height x 24; false with the reason in *why.
  bool Start(int width, int height, std::string* why);
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Reads a 24- or 32-bit TrueColor XWD dump of the root window.
bool ReadXwd(const std::string& path, platform::gdi::Surface* surface);
// The root window of `display`, through xwd; false when xwd is missing or fails.
bool ScreenshotX(const std::string& display, const std::string& scratchFile,
                 platform::gdi::Surface* surface);

// Presses the keys of `keysyms` ("Control_L", "c") in order on `display` through the XTEST
// extension, then releases them the other way round, as fingers on a keyboard would; false with
// the reason in *why when libXtst cannot be had.
bool PressKeys(const std::string& display, const std::vector<const char*>& keysyms,
               std::string* why);

// Counts the X server's bell as clients ring it (XKB bell notifications), from Open on.
class BellCounter {
 public:
  BellCounter() = default;
  ~BellCounter();
  BellCounter(const BellCounter&) = delete;
  BellCounter& operator=(const BellCounter&) = delete;
  // False with the reason in *why when libX11 or the server's XKB cannot be had.
  bool Open(const std::string& display, std::string* why);
  // The bells rung since Open.
  int Count();

 private:
  void* x11_ = nullptr;
  void* connection_ = nullptr;
  int eventBase_ = 0;
  int count_ = 0;
};

}  // namespace test_support

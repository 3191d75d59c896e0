// A virtual X server (Xvfb) started by a test that needs a real display, with screenshots of its
// screen taken through xwd. The server picks a free display number; it is stopped, by its own
// process id, when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/gdi/surface.h"

namespace test_support {

class VirtualXServer {
 public:
  // Starts a server with one screen of width x height pixels, 24-bit colour, black root window.
  VirtualXServer(int width, int height);
  ~VirtualXServer();
  VirtualXServer(const VirtualXServer&) = delete;
  VirtualXServer& operator=(const VirtualXServer&) = delete;

  // Empty when the server runs; else why it could not start (for GTEST_SKIP).
  const std::string& Unavailable() const { return unavailable_; }
  // ":N", for DISPLAY.
  const std::string& Display() const { return display_; }
  // The whole screen; false (with the reason in *error) when xwd is missing or failed.
  bool Screenshot(platform::gdi::Surface* screen, std::string* error) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string unavailable_;
};

// Reads a 24- or 32-bit TrueColor XWD dump.
bool ReadXwd(const std::string& path, platform::gdi::Surface* surface);

}  // namespace test_support

// Starts SDL's video as the display module does, then makes one X request that fails with
// BadWindow and waits for the server's answer: `x_error_probe send` sends an event to a window
// that does not exist (what SDL's late wake-up of a closed window comes to), `x_error_probe map`
// maps one. Exits 0 when the program goes on past the error; Xlib's own handler, which prints the
// error and exits 1, ends it otherwise.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/display/sdl_video_driver.h"

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "send") != 0 && std::strcmp(argv[1], "map") != 0)) {
    std::fprintf(stderr, "usage: x_error_probe send|map\n");
    return 2;
  }
  std::string error;
  if (!platform::display::StartVideoOnADesktop(&error)) {
    std::fprintf(stderr, "x_error_probe: %s\n", error.c_str());
    return 3;
  }
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  using Open = void* (*)(const char*);
  using Send = int (*)(void*, unsigned long, int, long, void*);
  using Map = int (*)(void*, unsigned long);
  using Sync = int (*)(void*, int);
  const auto open = reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay"));
  const auto send = reinterpret_cast<Send>(dlsym(x11, "XSendEvent"));
  const auto map = reinterpret_cast<Map>(dlsym(x11, "XMapWindow"));
  const auto sync = reinterpret_cast<Sync>(dlsym(x11, "XSync"));
  void* connection = open != nullptr ? open(nullptr) : nullptr;
  if (connection == nullptr || send == nullptr || map == nullptr || sync == nullptr) {
    std::fprintf(stderr, "x_error_probe: no second connection to the X server\n");
    return 3;
  }
  constexpr unsigned long kNoSuchWindow = 0x1FFFFF;  // below every client's range of ids
  // A client message of 32-bit items, laid out as Xlib's XClientMessageEvent: its type first,
  // its format after the serial, flag, display, window and message type.
  long event[24] = {};
  event[0] = 33;  // ClientMessage
  event[6] = 32;  // format
  if (std::strcmp(argv[1], "send") == 0)
    send(connection, kNoSuchWindow, 0, 0, event);
  else
    map(connection, kNoSuchWindow);
  sync(connection, 0);
  std::printf("went on\n");
  return 0;
}

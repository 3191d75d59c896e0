#include "winapp/kova_main.h"

#include <cstdio>

#include "platform/user/session.h"

// The Windows edition itself is not built yet: it says so and ends.
int KovaMain(int, char**) {
  std::fputs("kova: no window edition is built yet\n", stderr);
  return 1;
}

// A display can be had: SDL2 with a reachable X or Wayland display, or OVAMETRIC_DISPLAY=headless.
bool KovaDisplayAvailable() {
  return platform::user::DisplayAvailable();
}

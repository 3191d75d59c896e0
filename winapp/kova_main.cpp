#include "winapp/kova_main.h"

#include <cstdio>

#include "platform/user/session.h"
#include "resources/kova_resources.h"
#include "winapp/window_state.h"

// The Windows edition itself is not built yet: it says so and ends. Without a display it says
// that first, as the edition will.
int KovaMain(int, char**) {
  AppInstance = resources::RegisterKovaResources();
  if (!platform::user::DisplayAvailable()) {
    std::fputs("kova: no display is available (OVAMETRIC_DISPLAY=headless runs without one)\n",
               stderr);
    return 1;
  }
  std::fputs("kova: no window edition is built yet\n", stderr);
  return 1;
}

// A display can be had: SDL2 with a reachable X or Wayland display, or OVAMETRIC_DISPLAY=headless.
bool KovaDisplayAvailable() {
  return platform::user::DisplayAvailable();
}

#include "winapp/kova_main.h"

#include <cstdio>
#include <string>

#include "platform/machine/current/machine_selection.h"
#include "platform/user/session.h"
#include "platform/user/user.h"
#include "resources/kova_resources.h"
#include "winapp/start_up.h"
#include "winstate/app_names.h"

// The platform's part of a start: the machine and the display are chosen from the environment,
// then the edition's own entry point runs. The command line is not used.
int KovaMain(int, char**) {
  std::string error;
  if (!platform::SelectPcFromEnvironment(error)) {
    std::fprintf(stderr, "kova: %s\n", error.c_str());
    return 1;
  }
  if (!platform::user::OpenDisplay(&error)) {
    std::fprintf(stderr, "kova: %s\n", error.c_str());
    return 1;
  }
  HINSTANCE previous = platform::user::PreviousInstanceHandle(kClassName);
  char commandLine[] = "";
  const int exitCode =
      KovaWinMain(resources::RegisterKovaResources(), previous, commandLine, SW_SHOWNORMAL);
  platform::user::ReleaseInstance();
  return exitCode;
}

// A display can be had: SDL2 with a reachable X or Wayland display, or OVAMETRIC_DISPLAY=headless.
bool KovaDisplayAvailable() {
  return platform::user::DisplayAvailable();
}

#include "winapp/kova_main.h"

#include <cstdio>

// The window layer is not built yet: the Windows edition says so and ends.
int KovaMain(int, char**) {
  std::fputs("kova: no display is available for the Windows edition\n", stderr);
  return 1;
}

bool KovaDisplayAvailable() {
  return false;
}

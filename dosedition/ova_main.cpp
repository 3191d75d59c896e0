#include "dosedition/ova_main.h"

#include <cstdio>

// Placeholder until the DOS edition lands.
int OvaMain(int, char**) {
  std::fputs("ova: the DOS edition is not built yet\n", stderr);
  return 1;
}

#include "dosedition/run_end.h"

void EndRun(int exitCode) {
  throw RunEnded{exitCode};
}

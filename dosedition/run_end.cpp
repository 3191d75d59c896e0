/*
 * Ends a run by throwing RunEnded, which unwinds to the catch in RunOva.
 */
#include "dosedition/run_end.h"

namespace ova {

void EndRun(int exitCode) {
  throw RunEnded{exitCode};
}

}  // namespace ova

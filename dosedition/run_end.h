// Ending the run from wherever it stands, as a DOS program's exit() does: from the usage text, an
// error, the break handler or the chart. The entry point turns it into the exit code.
#pragma once

namespace ova {

struct RunEnded {
  int exitCode;
};

[[noreturn]] void EndRun(int exitCode);

}  // namespace ova

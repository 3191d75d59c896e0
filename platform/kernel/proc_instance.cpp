#include "platform/kernel/kernel.h"

// A procedure instance is the procedure's own address here; what matters to the logic is that
// each one made is freed, which the live count lets tests check.
namespace {
int liveInstances = 0;
}

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE) {
  if (procedure != nullptr)
    ++liveInstances;
  return procedure;
}

void FreeProcInstance(FARPROC procedure) {
  if (procedure != nullptr && liveInstances > 0)
    --liveInstances;
}

int LiveProcInstances() {
  return liveInstances;
}

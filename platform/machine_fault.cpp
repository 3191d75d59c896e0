/*
 * Passes on the current machine's fault text, empty without a fault.
 */
#include "platform/machine_fault.h"

#include "platform/pc.h"

namespace platform {

std::string TakeMachineFault() {
  return CurrentPc().TakeMachineFault();
}

}  // namespace platform

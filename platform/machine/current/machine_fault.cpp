/*
 * Forwards to the current machine, which CurrentPc makes if none was chosen.
 */
#include "platform/machine/current/machine_fault.h"

#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"

namespace platform {

std::string TakeMachineFault() {
  return CurrentPc().TakeMachineFault();
}

}  // namespace platform

/*
 * Picks the machine named by OVAMETRIC_PC: unset, empty or "host" asks MakeHostPc, "sample" takes
 * SampleMachine, and other text is loaded as a machine file. Each failure returns before UsePc, so
 * the current machine stays in place.
 */
#include "platform/machine/current/machine_selection.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/host/make_host_pc.h"
#include "platform/machine/current/current_pc.h"
#include "platform/simulated/simulated_pc.h"

namespace platform {

bool SelectPcFromEnvironment(std::string& error) {
  uint32_t timeoutMs = kDefaultCallTimeoutMs;
  if (!CallTimeoutFromEnvironment(timeoutMs, error))
    return false;
  const char* choice = std::getenv("OVAMETRIC_PC");
  const std::string_view name = choice != nullptr ? choice : "";
  if (name.empty() || name == "host") {
    std::unique_ptr<Pc> host = MakeHostPc(error);
    if (host == nullptr)
      return false;
    UsePc(std::move(host));
    return true;
  }
  SimMachine machine;
  if (name == "sample") {
    machine = SampleMachine();
  } else if (!LoadMachineFile(std::string(name), machine, error)) {
    return false;
  }
  // Set last, so the environment's limit replaces whatever the sample or file gave.
  machine.callTimeoutMs = timeoutMs;
  UsePc(std::make_unique<SimulatedPc>(std::move(machine)));
  return true;
}

}  // namespace platform

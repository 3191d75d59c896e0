#include "platform/host/host_machine.h"
#include "platform/host/host_pc.h"

namespace platform {

std::unique_ptr<Pc> MakeHostPc(std::string& error) {
  host::HostSettings settings;
  if (!host::LoadHostSettings(settings, error))
    return nullptr;
  return std::make_unique<host::HostPc>(std::move(settings));
}

}  // namespace platform

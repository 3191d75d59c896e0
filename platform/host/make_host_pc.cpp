/*
 * Loads the host settings and, only when that succeeds, moves them into the PC being started.
 */
#include "platform/host/make_host_pc.h"

#include "platform/host/host_pc.h"

namespace platform {

std::unique_ptr<Pc> MakeHostPc(std::string& error) {
  host::HostSettings settings;
  if (!host::LoadHostSettings(settings, error))
    return nullptr;
  return host::StartHostPc(std::move(settings), error);
}

}  // namespace platform

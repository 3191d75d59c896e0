/*
 * Refuses every request for the host machine, returning null with the reason in `error`.
 */
#include "platform/host_pc.h"

namespace platform {

std::unique_ptr<Pc> MakeHostPc(std::string& error) {
  error = "this computer's drives cannot be read yet; set OVAMETRIC_PC=sample or a machine file";
  return nullptr;
}

}  // namespace platform

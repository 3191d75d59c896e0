// This computer's mounts as a PC's drives.
#pragma once

#include <memory>
#include <string>

#include "platform/machine/pc.h"

namespace platform {

// Builds the machine from this computer's mount table; null with `error` set when it cannot.
std::unique_ptr<Pc> MakeHostPc(std::string& error);

}  // namespace platform

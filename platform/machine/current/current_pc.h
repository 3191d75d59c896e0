// The machine that every service answers from, one of the machines that implement Pc.
#pragma once

#include <memory>

#include "platform/machine/pc.h"

namespace platform {

// There is always one: until a program or test chooses, it is an empty simulated PC with no
// drives.
Pc& CurrentPc();
// Makes `pc` the current machine and returns the previous one (null where none was chosen or
// asked for yet; given back, it stands for the empty simulated PC again).
std::unique_ptr<Pc> UsePc(std::unique_ptr<Pc> pc);

}  // namespace platform

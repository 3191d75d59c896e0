// The PC of the window benchmarks: 24 hard disks C: to Z:, each a little larger than the one
// before, with KOVA.INI in `windowsDir`.
#pragma once

#include <string>

#include "platform/simulated/simulated_pc.h"

platform::SimMachine TwentyFourDisks(const std::string& windowsDir);

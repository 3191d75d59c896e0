// Which PC a run sees, chosen from the environment before either edition starts.
#pragma once

#include <string>

#include "platform/machine/call_timeout.h"

namespace platform {

// OVAMETRIC_PC: unset, empty or "host" is this computer; "sample" the built-in sample PC; any
// other value the path of a machine file. OVAMETRIC_TIMEOUT_MS: the time limit on a drive call
// (platform/machine/call_timeout.h). Makes the chosen machine current; false with `error` set
// when it cannot.
bool SelectPcFromEnvironment(std::string& error);

}  // namespace platform

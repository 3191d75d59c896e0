// Which PC a run sees, chosen from the environment before either edition starts.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// OVAMETRIC_PC: unset, empty or "host" is this computer; "sample" the built-in sample PC; any
// other value the path of a machine file. OVAMETRIC_TIMEOUT_MS: the time limit on a drive call,
// default 2000. Makes the chosen machine current; false with `error` set when it cannot.
bool SelectPcFromEnvironment(std::string& error);

// OVAMETRIC_TIMEOUT_MS alone, for machines that are not simulated.
inline constexpr uint32_t kDefaultCallTimeoutMs = 2000;
bool CallTimeoutFromEnvironment(uint32_t& milliseconds, std::string& error);

}  // namespace platform

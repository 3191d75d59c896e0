// The time limit on a drive call, from the environment: for the machines that ask real drives,
// and for the choice of machine, which hands it to the simulated ones.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// OVAMETRIC_TIMEOUT_MS: the time limit on a drive call, default 2000. False with `error` set when
// the value is not a whole number of milliseconds in range.
inline constexpr uint32_t kDefaultCallTimeoutMs = 2000;
bool CallTimeoutFromEnvironment(uint32_t& milliseconds, std::string& error);

}  // namespace platform

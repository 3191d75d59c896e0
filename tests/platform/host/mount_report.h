// What tests of the host bridge on real mounts share: they run in a child process (see
// private_mounts.h) and hand back a report of KEY=VALUE lines, read here; they pin letters to
// the mounts they made and make the host bridge the current machine.
#pragma once

#include <chrono>
#include <string>

#include "platform/host/host_pc.h"

#define SKIP_OR_EXPECT_RAN(run)   \
  if ((run).skipped)              \
    GTEST_SKIP() << (run).output; \
  ASSERT_TRUE((run).exited && (run).exitCode == 0) << (run).output

namespace hosttest {

// Milliseconds of the steady clock since `since`.
inline long long ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               since)
      .count();
}

// The value of KEY in a report of KEY=VALUE lines; "<no KEY>" when it has none.
std::string Value(const std::string& report, const std::string& key);

// The line of `ova`'s output about the drive with `letter`; empty when there is none.
std::string OvaLine(const std::string& output, char letter);

// Pins letters to folders in a drives.ini of a configuration folder under `scratch`.
void PinDrives(const std::string& scratch, const std::string& lines);

// Makes the host bridge of this (namespaced) process the current machine; throws Skip when it
// cannot start.
platform::host::HostPc& UseHost();

}  // namespace hosttest

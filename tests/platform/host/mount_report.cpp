/*
 * Picks single values out of the text a mount test produces, and prepares its child process:
 * letters pinned in a drives.ini under the scratch folder, the host bridge installed as current
 * machine.
 */
#include "tests/platform/host/mount_report.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/host/make_host_pc.h"
#include "platform/machine/current/current_pc.h"
#include "tests/platform/host/private_mounts.h"

namespace hosttest {

// The = is part of the comparison, so key V does not match a line VX=1; the first match wins.
std::string Value(const std::string& report, const std::string& key) {
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, key.size() + 1, key + "=") == 0)
      return line.substr(key.size() + 1);
  }
  return "<no " + key + ">";
}

std::string OvaLine(const std::string& output, char letter) {
  std::istringstream lines(output);
  std::string line;
  const std::string drive = std::string(1, letter) + ":";
  while (std::getline(lines, line)) {
    // Columns 2 and 3 hold the letter and its colon, as in "* U: OFFLINE".
    if (line.size() > 4 && line.compare(2, 2, drive) == 0)
      return line;
  }
  return "";
}

void PinDrives(const std::string& scratch, const std::string& lines) {
  std::filesystem::create_directories(scratch + "/config/ovametric");
  std::ofstream(scratch + "/config/ovametric/drives.ini") << "[Drives]\n" << lines;
  ::setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
}

platform::host::HostPc& UseHost() {
  std::string error;
  std::unique_ptr<platform::Pc> pc = platform::MakeHostPc(error);
  if (pc == nullptr)
    throw Skip{"the host bridge cannot start: " + error};
  // Taken before the move empties pc; the reference is good while this machine stays installed.
  auto* host = static_cast<platform::host::HostPc*>(pc.get());
  platform::UsePc(std::move(pc));
  return *host;
}

}  // namespace hosttest

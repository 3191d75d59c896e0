// The input script driving the whole window on the sample PC: keys, clicks, menu commands and
// waits in any order, dialogs opened over each other and closed or left open, the window
// minimized and restored. Every script ends, with the program's exit, and never crashes.
// Snapshots are left out (they write files where the script says) and waits are kept to a
// minute, so that a run stays short.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"
#include "platform/simulated/simulated_pc.h"
#include "platform/user/session.h"
#include "platform/user/user.h"
#include "resources/kova_resources.h"
#include "survey/drive_table.h"
#include "tests/fuzz/scratch_folder_once.h"
#include "winapp/start_up.h"
#include "winstate/window_state.h"

namespace {

std::string Playable(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string script;
  std::string line;
  while (std::getline(in, line) && script.size() < 4096) {
    if (line.find("snapshot") != std::string::npos)
      continue;
    const size_t wait = line.find("wait");
    if (wait != std::string::npos && std::atol(line.c_str() + wait + 4) > 60000)
      continue;
    script += line;
    script += '\n';
  }
  return script + "menu 1050\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("OVAMETRIC_DISPLAY", "headless", 1);
  unsetenv("OVAMETRIC_TRACE");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = fuzz::ScratchFolder();
  platform::SimMachine machine = platform::SampleMachine();
  machine.windowsDir = folder;
  platform::UsePc(std::make_unique<platform::SimulatedPc>(std::move(machine)));
  ResetDriveTable();
  ResetWindowState();
  platform::user::ResetForTest();
  platform::user::LoadScriptText(Playable(data, size), folder);
  char commandLine[] = "";
  KovaWinMain(resources::RegisterKovaResources(), nullptr, commandLine, SW_SHOWNORMAL);
  return 0;
}

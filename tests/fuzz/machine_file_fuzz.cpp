// The machine-file reader on arbitrary text: it loads or refuses with a message that names the
// file, never crashes, and a loaded machine has only drives it can describe.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/simulated/simulated_pc.h"
#include "tests/fuzz/scratch_folder_once.h"

namespace {

const std::string& ScratchFile() {
  static const std::string path = fuzz::ScratchFolder() + "/fuzz.pc";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = ScratchFile();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::SimMachine machine;
  std::string error;
  if (!platform::LoadMachineFile(path, machine, error)) {
    if (error.find(path) == std::string::npos)
      std::abort();
    return 0;
  }
  if (machine.lastDrive < 1 || machine.lastDrive > 26 || machine.currentDrive < 1 ||
      machine.currentDrive > 26)
    std::abort();
  return 0;
}

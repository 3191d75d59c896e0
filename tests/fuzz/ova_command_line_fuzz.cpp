// OVA's command line: one argument per line of the input, run on the sample PC in this process.
// Every run ends with exit code 0 or 1 and never crashes or waits for input.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dosedition/ova_main.h"
#include "platform/console/break_signal.h"
#include "platform/console/console.h"
#include "platform/machine/current/current_pc.h"
#include "platform/simulated/simulated_pc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words{"ova"};
  std::string word;
  for (size_t i = 0; i < size && words.size() < 32; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      words.push_back(word);
      word.clear();
    } else if (c != '\0') {
      word.push_back(c);
    }
  }
  if (!word.empty())
    words.push_back(word);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  platform::SimMachine machine = platform::SampleMachine();
  machine.keys = "xxxxxxxx";  // a key for every wait, so a chart never blocks
  platform::UsePc(std::make_unique<platform::SimulatedPc>(std::move(machine)));
  int exitCode;
  {
    platform::ConsoleCapture capture;
    exitCode = RunOva(static_cast<int>(words.size()), argv.data());
  }
  platform::ClearBreakRequest();
  if (exitCode != 0 && exitCode != 1)
    std::abort();
  return 0;
}

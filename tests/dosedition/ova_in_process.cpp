/*
 * Puts a simulated PC in place as the current machine, calls RunOva on it with a built argv while
 * the console is captured, and gives the earlier machine back at teardown. A test may install
 * several machines in turn. The one displaced first is the one TearDown restores.
 */
#include "tests/dosedition/ova_in_process.h"

#include "dosedition/ova_main.h"
#include "platform/console/break_signal.h"
#include "platform/console/console.h"
#include "platform/machine/current/current_pc.h"

namespace ova_test {

void OvaInProcess::Install(std::unique_ptr<platform::Pc> pc) {
  std::unique_ptr<platform::Pc> previous = platform::UsePc(std::move(pc));
  // A machine displaced by a later call belongs to this test and is destroyed on return.
  if (!installed_)
    previous_ = std::move(previous);
  installed_ = true;
}

void OvaInProcess::TearDown() {
  platform::ClearBreakRequest();
  if (installed_)
    platform::UsePc(std::move(previous_));
}

RunResult OvaInProcess::Run(std::initializer_list<std::string> arguments) {
  return Run(std::vector<std::string>(arguments));
}

RunResult OvaInProcess::Run(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{"ova"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into words, which must not change from here on.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  RunResult result;
  platform::ConsoleCapture capture;
  result.exitCode = RunOva(static_cast<int>(words.size()), argv.data());
  result.output = capture.output;
  result.error = capture.error;
  return result;
}

}  // namespace ova_test

// Runs a program as its own process and collects what it wrote and how it ended.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ova_test {

struct ProgramRun {
  std::vector<std::string> arguments;  // after argv[0]
  // Set in its environment; LC_ALL is C unless named here.
  std::vector<std::pair<std::string, std::string>> variables;
  bool outputToTerminal = false;  // standard output on a pseudo-terminal instead of a pipe
  std::string outputFile;         // standard output into this file instead of a pipe
  // Standard input: these bytes through a pipe that then ends; without them, /dev/null.
  std::string input;
  bool holdInput = false;   // the pipe stays open, with no more bytes, until the program ends
  std::vector<int> closed;  // standard descriptors (0, 1, 2) the program starts without
  // Called about every 10 ms while the program runs, with its process id.
  std::function<void(pid_t)> whileRunning;
  int timeoutMs = 30000;  // then it is killed and the run counts as failed
};

struct ProgramResult {
  std::string output;
  std::string error;
  int exitCode = -1;    // -1 when it did not exit by itself
  int signal = 0;       // the signal that ended it, if one did
  std::string failure;  // why the run could not be made or completed
};

ProgramResult RunProgram(const std::string& path, const ProgramRun& run);

// The path of the built `ova` (the executable under its DOS edition's name).
std::string OvaPath();
// A file of the test machines in tests/dosedition/machines.
std::string MachinePath(const std::string& name);

// Whether process `pid` runs `name` and has a handler installed for `signal`.
bool CatchesSignal(pid_t pid, const std::string& name, int signal);

}  // namespace ova_test

// A program started by a test in the background, its output in a file, and waiting for what it
// does: killed (by its own process id) if it still runs when the object goes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

struct Child {
  pid_t pid = -1;
  int status = -1;
  ~Child();
  // True once the program has ended (its wait status in `status`), waiting up to `ms`.
  bool Exited(int ms);
};

// Starts argv[0] (a path) with `environment` added to the test's own, WAYLAND_DISPLAY removed,
// standard output and error into `output`.
void Spawn(Child* child, const std::vector<std::string>& argv,
           const std::vector<std::string>& environment, const std::filesystem::path& output);

// Polls `condition` every 50 ms for up to `ms`.
bool WaitFor(const std::function<bool()>& condition, int ms);

std::string ReadFile(const std::filesystem::path& path);

// Runs a shell command and answers what it printed on standard output.
std::string Shell(const std::string& command);

}  // namespace test_support

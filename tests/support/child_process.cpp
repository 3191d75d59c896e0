/*
 * Runs programs for tests and collects what they print. Spawn forks and stores the pid in a Child,
 * Exited polls that pid and reaps it, and the destructor stops a program still running. A pid of
 * zero or less means there is nothing to wait for. WaitFor and ReadFile can follow the output file
 * while the program runs; Shell stands apart and blocks until its command ends.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace test_support {

Child::~Child() {
  if (pid > 0 && !Exited(0)) {
    ::kill(pid, SIGTERM);
    // Allows two seconds for an orderly end before SIGKILL; the blocking waitpid after that leaves
    // no zombie.
    Exited(2000);
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
  }
}

bool Child::Exited(int ms) {
  for (int waited = 0;; waited += 20) {
    if (pid <= 0)
      return true;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      // Once reaped, the number may be given to another process, so it is forgotten and can't be
      // signalled.
      pid = -1;
      return true;
    }
    if (waited >= ms)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Spawn(Child* child, const std::vector<std::string>& argv,
           const std::vector<std::string>& environment, const std::filesystem::path& output) {
  child->pid = ::fork();
  // The parent returns here, also when fork fails with -1, which Exited then reports as ended.
  if (child->pid != 0)
    return;
  // putenv keeps the pointer itself; the strings last until execv replaces the process.
  for (const std::string& e : environment) ::putenv(const_cast<char*>(e.c_str()));
  ::unsetenv("WAYLAND_DISPLAY");
  const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(fd, 1);
  ::dup2(fd, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

bool WaitFor(const std::function<bool()>& condition, int ms) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (condition())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One last look after the time is up, so even 0 ms tests the condition once.
  return condition();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr)
    return output;
  std::array<char, 4096> buffer;
  size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), got);
  ::pclose(pipe);
  return output;
}

}  // namespace test_support

#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace ova_test {
namespace {

// The test's environment with the run's variables in place of its own. The output is in the
// locale's character set, so a run that names no locale of its own is made in the C locale, as
// under cron: its text is the program's code page 437 bytes whatever the test was started with.
std::vector<std::string> Environment(const ProgramRun& run) {
  std::vector<std::pair<std::string, std::string>> variables = run.variables;
  bool namesLocale = false;
  for (const auto& [name, value] : variables) namesLocale = namesLocale || name == "LC_ALL";
  if (!namesLocale)
    variables.push_back({"LC_ALL", "C"});
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    bool replaced = false;
    for (const auto& [name, value] : variables) {
      replaced = replaced || entry.rfind(name + "=", 0) == 0;
    }
    if (!replaced)
      environment.push_back(entry);
  }
  for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
  return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads what is there; false at the end of the stream.
bool Drain(int fd, std::string& into) {
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got > 0) {
    into.append(buffer, static_cast<size_t>(got));
    return true;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN))
    return true;
  return false;  // end of file, or EIO once the terminal's other side is closed
}

}  // namespace

ProgramResult RunProgram(const std::string& path, const ProgramRun& run) {
  ProgramResult result;
  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    result.failure = "pipe failed";
    return result;
  }
  if (run.outputToTerminal) {
    // A raw terminal, so that line ends come through as the program wrote them.
    if (::openpty(&outPipe[0], &outPipe[1], nullptr, nullptr, nullptr) != 0) {
      result.failure = std::string("openpty failed: ") + std::strerror(errno);
      return result;
    }
    termios mode{};
    ::tcgetattr(outPipe[1], &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(outPipe[1], TCSANOW, &mode);
    ::fcntl(outPipe[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(outPipe[1], F_SETFD, FD_CLOEXEC);
  } else if (!run.outputFile.empty()) {
    outPipe[1] = ::open(run.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (outPipe[1] < 0) {
      result.failure = "cannot create " + run.outputFile;
      return result;
    }
  } else if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    result.failure = "pipe failed";
    return result;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  int inPipe[2] = {-1, -1};
  if ((!run.input.empty() || run.holdInput) && ::pipe2(inPipe, O_CLOEXEC) == 0) {
    // A few keys fit in the pipe at once; the program finds them there when it waits for a key.
    if (::write(inPipe[1], run.input.data(), run.input.size()) < 0)
      result.failure = "cannot write standard input";
    if (!run.holdInput) {
      ::close(inPipe[1]);
      inPipe[1] = -1;
    }
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  for (int fd : run.closed) posix_spawn_file_actions_addclose(&actions, fd);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &interrupt);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> words{path};
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  std::vector<std::string> environment = Environment(run);
  std::vector<char*> argv = Pointers(words);
  std::vector<char*> envp = Pointers(environment);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (inPipe[0] >= 0)
    ::close(inPipe[0]);
  if (spawned != 0) {
    if (inPipe[1] >= 0)
      ::close(inPipe[1]);
    if (outPipe[0] >= 0)
      ::close(outPipe[0]);
    ::close(errPipe[0]);
    result.failure = "cannot start " + path + ": " + std::strerror(spawned);
    return result;
  }

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(run.timeoutMs);
  bool outOpen = outPipe[0] >= 0;
  bool errOpen = true;
  bool exited = false;
  int status = 0;
  // A terminal's reading side sees no end of file while the program lives, so the loop also
  // ends when the program has exited and nothing is left to read.
  while (outOpen || errOpen) {
    pollfd fds[2] = {{outOpen ? outPipe[0] : -1, POLLIN, 0},
                     {errOpen ? errPipe[0] : -1, POLLIN, 0}};
    const int ready = ::poll(fds, 2, 10);
    if (ready > 0) {
      if (fds[0].revents != 0)
        outOpen = Drain(outPipe[0], result.output);
      if (fds[1].revents != 0)
        errOpen = Drain(errPipe[0], result.error);
      continue;
    }
    if (!exited && ::waitpid(pid, &status, WNOHANG) == pid)
      exited = true;
    if (exited && ready == 0)
      break;
    if (run.whileRunning && !exited)
      run.whileRunning(pid);
    if (Clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      result.failure = "timed out";
      break;
    }
  }
  if (outPipe[0] >= 0)
    ::close(outPipe[0]);
  ::close(errPipe[0]);
  if (inPipe[1] >= 0)
    ::close(inPipe[1]);
  if (!exited)
    ::waitpid(pid, &status, 0);
  // A device such as /dev/full is written to, not read back.
  if (!run.outputFile.empty() && std::filesystem::is_regular_file(run.outputFile)) {
    std::ifstream written(run.outputFile, std::ios::binary);
    std::ostringstream bytes;
    bytes << written.rdbuf();
    result.output = bytes.str();
  }
  if (WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status))
    result.signal = WTERMSIG(status);
  return result;
}

std::string OvaPath() {
  return std::string(OVAMETRIC_BINARY_DIR) + "/ova";
}

std::string MachinePath(const std::string& name) {
  return std::string(OVAMETRIC_SOURCE_DIR) + "/tests/dosedition/machines/" + name;
}

bool CatchesSignal(pid_t pid, const std::string& name, int signal) {
  const std::string folder = "/proc/" + std::to_string(pid);
  std::ifstream comm(folder + "/comm");
  std::string running;
  if (!std::getline(comm, running) || running != name)
    return false;  // not yet the program itself
  std::ifstream status(folder + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) == 0) {
      const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
      return (caught >> (signal - 1)) & 1;
    }
  }
  return false;
}

}  // namespace ova_test

/*
 * Forks a child with its own mount table, runs a test body there and brings its text back through
 * a pipe, with the exit code telling success, skip and failure apart. The other functions serve
 * such a body: they make files, attach them to loop devices, mount them and run programs against
 * them. Refusals by the system to mount or attach travel as a thrown Skip, which the child turns
 * into a reserved exit code and the parent into a skipped run. In both places that start a child,
 * its output is read to the end before it is waited for.
 */
#include "tests/platform/host/private_mounts.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace hosttest {
namespace {

// Repeats after a short write or an interrupting signal; any other error drops the rest of the
// text without a report.
void WriteAll(int fd, const std::string& text) {
  const char* at = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t wrote = ::write(fd, at, left);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0)
      return;
    at += wrote;
    left -= static_cast<size_t>(wrote);
  }
}

// Returns at end of file, which comes once no process holds the write end, so the caller must
// close its own copy first. A read error also ends it, with the text so far.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return text;
    text.append(buffer, static_cast<size_t>(got));
  }
}

// Tells a Skip from success (0) and from an exception in the body (1).
constexpr int kSkipExit = 77;

}  // namespace

IsolatedRun RunWithPrivateMounts(
    const std::function<std::string(const std::string& scratch)>& body) {
  IsolatedRun run;
  // mkdtemp replaces the six X in place, so the string holds the real folder name afterwards.
  std::string scratch =
      (std::filesystem::temp_directory_path() / "ovametric-mounts-XXXXXX").string();
  if (::mkdtemp(scratch.data()) == nullptr) {
    run.skipped = true;
    run.output = "no scratch folder";
    return run;
  }
  int report[2];
  // Close-on-exec keeps programs started by the body from inheriting the write end; one that
  // outlived the child would otherwise hold up ReadAll in the parent.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    run.skipped = true;
    run.output = "no pipe";
    return run;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    int code = 0;
    std::string text;
    try {
      if (::unshare(CLONE_NEWNS) != 0)
        throw Skip{std::string("cannot make a private mount namespace: ") + std::strerror(errno)};
      // A new namespace starts as a copy whose mounts may still be shared with the parent's.
      // Without this recursive change, mounts made by the body could appear outside.
      if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        throw Skip{std::string("cannot make the mounts private: ") + std::strerror(errno)};
      text = body(scratch);
    } catch (const Skip& skip) {
      text = skip.reason;
      code = kSkipExit;
    } catch (const std::exception& error) {
      text = std::string("the test body failed: ") + error.what();
      code = 1;
    }
    // The child leaves by _exit, so it neither runs the exit handlers nor flushes the stdio
    // buffers it copied from the test process.
    WriteAll(report[1], text);
    ::_exit(code);
  }
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    run.skipped = true;
    run.output = "cannot fork";
    return run;
  }
  // Read before waiting: a report larger than the pipe's buffer would block the child in write
  // while the parent waited for it to end.
  run.output = ReadAll(report[0]);
  ::close(report[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  run.exited = WIFEXITED(status);
  // A child killed by a signal gives -1 with exited false, so it counts as failed and not as
  // skipped.
  run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
  run.skipped = run.exitCode == kSkipExit;
  // The namespace went with the child, and its mounts with it: only the empty folder is left.
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return run;
}

void MountOrSkip(const std::string& source, const std::string& target, const std::string& type,
                 unsigned long flags, const std::string& data) {
  if (!std::filesystem::exists(target))  // a file made for a file's bind mount stays a file
    std::filesystem::create_directories(target);
  // An empty type or data is passed as a null pointer, which suits a bind mount, where the kernel
  // ignores both.
  if (::mount(source.c_str(), target.c_str(), type.empty() ? nullptr : type.c_str(), flags,
              data.empty() ? nullptr : data.c_str()) != 0) {
    throw Skip{"cannot mount " + (type.empty() ? source : type) + " on " + target + ": " +
               std::strerror(errno)};
  }
}

int RunProgram(const std::vector<std::string>& argv, std::string* output, bool withErrors,
               int interruptAfterMs) {
  int pipe[2] = {-1, -1};
  if (output != nullptr && ::pipe2(pipe, O_CLOEXEC) != 0)
    return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    // Input comes from /dev/null, as do the streams the caller did not ask for. The copies dup2
    // makes survive the exec, while the pipe's own descriptors close there.
    const int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, STDIN_FILENO);
    ::dup2(output != nullptr ? pipe[1] : devnull, STDOUT_FILENO);
    ::dup2(output != nullptr && withErrors ? pipe[1] : devnull, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  std::thread interrupt;
  if (child > 0 && interruptAfterMs >= 0) {
    interrupt = std::thread([child, interruptAfterMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(interruptAfterMs));
      ::kill(child, SIGINT);
    });
  }
  if (output != nullptr) {
    ::close(pipe[1]);
    if (child > 0)
      *output = ReadAll(pipe[0]);
    ::close(pipe[0]);
  }
  // The join comes before waitpid: until the child is reaped its number cannot pass to another
  // process, so a late SIGINT reaches no stranger. A program that ends early is therefore still
  // waited on for the full delay.
  if (interrupt.joinable())
    interrupt.join();
  if (child < 0)
    return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The caller must keep the returned descriptor open until the device is mounted, since autoclear
// detaches the image at the last close.
int AttachLoop(const std::string& image, std::string& device) {
  const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
  if (control < 0)
    throw Skip{std::string("no loop devices: /dev/loop-control: ") + std::strerror(errno)};
  const int file = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
  // Another test may take the same free device between the two calls: try again.
  for (int attempt = 0; attempt < 20 && file >= 0; ++attempt) {
    const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
    if (number < 0)
      break;
    device = "/dev/loop" + std::to_string(number);
    const int loop = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
    if (loop < 0)
      continue;
    loop_config config{};
    config.fd = static_cast<uint32_t>(file);
    config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
    // On success the loop device holds its own reference to the image, so the descriptor opened
    // here can be closed. If another process took the number first, this fails and the next round
    // asks for a new one.
    if (::ioctl(loop, LOOP_CONFIGURE, &config) == 0) {
      ::close(file);
      ::close(control);
      return loop;
    }
    ::close(loop);
  }
  // Saved first, because the closes below may change errno before the message is built.
  const int error = errno;
  if (file >= 0)
    ::close(file);
  ::close(control);
  throw Skip{std::string("cannot attach a loop device: ") + std::strerror(error)};
}

bool KernelKnows(const std::string& type) {
  std::ifstream list("/proc/filesystems");
  std::string line;
  while (std::getline(list, line)) {
    // The type follows the last tab: lines read "nodev", tab, "tmpfs", or begin with a tab when
    // the type needs a block device.
    const size_t tab = line.rfind('\t');
    if (line.substr(tab == std::string::npos ? 0 : tab + 1) == type)
      return true;
  }
  return false;
}

void MakeFile(const std::string& path, unsigned long long size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    }
    ::close(fd);
  }
}

void MakeWrittenFile(const std::string& path, unsigned long long size,
                     unsigned long long allocated) {
  MakeFile(path, size);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0)
    return;
  const std::string block(65536, 'V');
  // Writes whole blocks and then the remainder: for 100000 bytes, 65536 at offset 0 and 34464 at
  // 65536. When allocated is smaller than size, the rest stays a hole and the length set by
  // MakeFile is unchanged.
  for (unsigned long long at = 0; at < std::min(size, allocated); at += block.size()) {
    const size_t part = static_cast<size_t>(
        std::min<unsigned long long>(block.size(), std::min(size, allocated) - at));
    if (::pwrite(fd, block.data(), part, static_cast<off_t>(at)) != static_cast<ssize_t>(part))
      break;
  }
  ::close(fd);
}

}  // namespace hosttest

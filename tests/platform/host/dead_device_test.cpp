// A disk whose device stops answering: ext4 on a loop device whose backing file lies on a FUSE
// file system that is then made to hold every request. The file system's own counters still
// answer (free space comes from memory), but listing its root waits in the kernel, where no
// signal reaches the waiting process. `ova` must still end within its time limit, with the drive
// offline, leaving no process that holds anything of its own open, and Ctrl-C must end it at once.
#include <dirent.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/host/blocking_fuse.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"

namespace {

using Clock = std::chrono::steady_clock;
using hosttest::ElapsedMs;
using hosttest::IsolatedRun;
using hosttest::Skip;
using hosttest::Value;

const std::string kOva = std::string(OVAMETRIC_BINARY_DIR) + "/ova";

// The processes whose parent is this one (orphans come to it: it is their subreaper).
std::vector<pid_t> Children() {
  std::vector<pid_t> children;
  const std::string self = std::to_string(::getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    std::istringstream fields(close == std::string::npos ? "" : text.substr(close + 2));
    std::string state;
    std::string parent;
    fields >> state >> parent;
    if (parent == self)
      children.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return children;
}

// What the descriptors of `pid` lead to, one a line.
std::vector<std::string> OpenFiles(pid_t pid) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& fd :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    files.push_back(std::filesystem::read_symlink(fd.path(), error).string());
  }
  return files;
}

// Whether listing `folder` in a process of its own comes back within `ms`; the process is left
// to end when the folder answers.
bool ListingAnswers(const std::string& folder, int ms) {
  const pid_t child = ::fork();
  if (child == 0) {
    // It keeps nothing of the test's: a copy of the FUSE device would keep the file system, and
    // so the listing, waiting for good.
    ::close_range(0, ~0u, 0);
    DIR* dir = ::opendir(folder.c_str());
    while (dir != nullptr && ::readdir(dir) != nullptr) {
    }
    ::_exit(0);
  }
  const auto start = Clock::now();
  while (ElapsedMs(start) < ms) {
    if (::waitpid(child, nullptr, WNOHANG) == child)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(DeadDevice, ALoopDiskWhoseDeviceStopsAnsweringIsOfflineAndOvaStillEnds) {
  const IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    if (!hosttest::KernelKnows("ext4"))
      throw Skip{"the kernel has no ext4"};
    hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=64m");
    // A root of a few hundred entries, so that listing it reads blocks from the device.
    std::filesystem::create_directories(scratch + "/content");
    for (int i = 0; i < 300; ++i) std::ofstream(scratch + "/content/FILE" + std::to_string(i));
    const std::string image = scratch + "/disk.img";
    hosttest::MakeFile(image, 16 * 1024 * 1024);
    std::string made;
    if (hosttest::RunProgram({"mkfs.ext4", "-q", "-F", "-d", scratch + "/content", image}, &made,
                             true) != 0) {
      throw Skip{"mkfs.ext4 cannot make an image: " + made};
    }
    std::ifstream in(image, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(image);

    std::filesystem::create_directories(scratch + "/backing");
    hosttest::BlockingFuse backing;
    backing.ServeFile("disk.img", std::move(bytes));
    backing.Mount(scratch + "/backing");
    std::string device;
    const int loop = hosttest::AttachLoop(scratch + "/backing/disk.img", device);
    const std::string dead = scratch + "/dead";
    hosttest::MountOrSkip(device, dead, "ext4", MS_RDONLY, "");
    // Only what the mount itself holds stays cached: the root's blocks are read anew.
    ::ioctl(loop, BLKFLSBUF, 0);
    ::close(loop);
    backing.Hold();

    std::ostringstream report;
    report << "listing.answers=" << ListingAnswers(dead, 500) << "\n";
    std::error_code ignored;
    report << "statfs.answers=" << (std::filesystem::space(dead, ignored).capacity > 0) << "\n";

    std::filesystem::create_directories(scratch + "/config/ovametric");
    std::ofstream(scratch + "/config/ovametric/drives.ini") << "[Drives]\nV=" << dead << "\n";
    ::setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const std::vector<pid_t> before = Children();

    ::setenv("OVAMETRIC_TIMEOUT_MS", "300", 1);
    auto start = Clock::now();
    std::string ova;
    const int code = hosttest::RunProgram({kOva}, &ova);
    report << "ova.ms=" << ElapsedMs(start) << "\nova.code=" << code << "\n";
    std::istringstream lines(ova);
    for (std::string line; std::getline(lines, line);) {
      if (line.size() > 4 && line.compare(2, 2, "V:") == 0)
        report << "ova.V=" << line << "\n";
    }

    // What ova left behind waits on the dead disk, and holds nothing else: no pipe, no terminal.
    int left = 0;
    int outside = 0;
    for (pid_t pid : Children()) {
      if (std::find(before.begin(), before.end(), pid) != before.end())
        continue;
      ++left;
      for (const std::string& file : OpenFiles(pid)) {
        if (file.compare(0, dead.size(), dead) != 0) {
          ++outside;
          report << "held=" << file << "\n";
        }
      }
    }
    report << "left=" << left << "\noutside=" << outside << "\n";

    // Ctrl-C ends the wait at once, whatever the time limit.
    ::setenv("OVAMETRIC_TIMEOUT_MS", "60000", 1);
    start = Clock::now();
    hosttest::RunProgram({kOva}, nullptr, false, 300);
    report << "break.ms=" << ElapsedMs(start) << "\n";

    // Once the device answers again (with errors), every process left behind goes.
    backing.Release();
    start = Clock::now();
    while (ElapsedMs(start) < 5000) {
      while (::waitpid(-1, nullptr, WNOHANG) > 0) {
      }
      if (Children().empty())
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    report << "remaining=" << Children().size() << "\n";
    ::umount2(dead.c_str(), MNT_DETACH);
    return report.str();
  });
  if (run.skipped)
    GTEST_SKIP() << run.output;
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
  const std::string& r = run.output;
  // The premise: the disk's counters answer, its root does not.
  ASSERT_EQ(Value(r, "listing.answers"), "0") << r;
  ASSERT_EQ(Value(r, "statfs.answers"), "1") << r;
  EXPECT_EQ(Value(r, "ova.code"), "0") << r;
  EXPECT_EQ(Value(r, "ova.V"), "  V: OFFLINE") << r;
  EXPECT_LT(std::stoll(Value(r, "ova.ms")), 300 + 1500) << r;
  EXPECT_EQ(Value(r, "outside"), "0") << r;
  EXPECT_LT(std::stoll(Value(r, "break.ms")), 300 + 1000) << r;
  EXPECT_EQ(Value(r, "remaining"), "0") << r;
}

}  // namespace

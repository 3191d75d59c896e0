// What the program does on its own side of a mount that never answers: it never looks into the
// mount itself, and it never starts a second call on it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "platform/host/mount_workers.h"
#include "platform/host/volume_label.h"
#include "tests/platform/host/blocking_fuse.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"

namespace {

using hosttest::IsolatedRun;
using hosttest::MountOrSkip;
using hosttest::RunWithPrivateMounts;
using hosttest::Value;
using namespace platform::host;

// A worker's request for a mount's free space alone, in its first look.
void AskFreeSpace(MountRequest& request) {
  request.op = MountRequest::kLook;
  request.look = 0;
  std::memset(request.parts, 0, sizeof request.parts);
  request.parts[0] = MountLook::kFreeSpace;
}

// Looks up the label of `entry` in the links folder on a thread of its own, so that a lookup caught
// in the blocking file system shows as no answer; then lets the file system go. Reports whether
// the lookup answered within two seconds and how many requests reached the file system.
std::string LookUpLabelBeside(const MountEntry& entry, const std::string& links,
                              hosttest::BlockingFuse& fuse) {
  std::promise<std::string> label;
  std::future<std::string> answer = label.get_future();
  std::thread lookup([&] { label.set_value(LabelLinks(links).LabelOf(entry)); });
  const bool answered = answer.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
  const int requests = fuse.Requests();
  fuse.Release();
  lookup.join();
  return "answered=" + std::to_string(answered) + "\nrequests=" + std::to_string(requests) + "\n";
}

// A mount's source can be any text: a path into a dead share (a FUSE view of a network folder
// names that folder), or a link in /dev/shm, where anyone may put one, that leads into a mount (any
// user can mount a FUSE file system and name its source). The label links are matched in the
// program itself, so neither source may lead the lookup into the mount that hangs.
TEST(DeadMount, TheLabelLinksNeverFollowASourceIntoAMount) {
  const struct Case {
    const char* what;
    const char* fsType;
    bool throughDevShm;  // the source is a link in /dev/shm, else a path into the mount
  } cases[] = {
      {"a source outside /dev", "fuse.bindfs", false},
      {"a link in /dev that leads out of it", "fuse.hostile", true},
  };
  for (const Case& c : cases) {
    const IsolatedRun run = RunWithPrivateMounts([&c](const std::string& scratch) {
      MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
      std::filesystem::create_directories(scratch + "/hang");
      std::filesystem::create_directories(scratch + "/links");
      std::string source = scratch + "/hang/share";
      if (c.throughDevShm) {
        std::filesystem::create_directories("/dev/shm");
        MountOrSkip("ovatest", "/dev/shm", "tmpfs", 0, "size=1m");  // this namespace's own
        std::filesystem::create_symlink(scratch + "/hang/disk", "/dev/shm/ovatest-disk");
        source = "/dev/shm/ovatest-disk";
      }
      hosttest::BlockingFuse fuse;
      fuse.Mount(scratch + "/hang");
      MountEntry entry;
      entry.fsType = c.fsType;
      entry.source = source;
      entry.mountPoint = scratch + "/view";
      return LookUpLabelBeside(entry, scratch + "/links", fuse);
    });
    if (run.skipped)
      GTEST_SKIP() << run.output;
    EXPECT_EQ(Value(run.output, "answered"), "1") << c.what << "\n" << run.output;
    EXPECT_EQ(Value(run.output, "requests"), "0") << c.what << "\n" << run.output;
  }
}

// A worker that last ran a call on a mount is not the only one that may hold a call on it: a
// search goes on in the worker that began it, while the mount's other calls take the first idle
// worker. Once the search's call sticks, no worker may start another call on that mount.
TEST(DeadMount, NoSecondCallStartsOnAMountWhoseSearchIsStuck) {
  const IsolatedRun run = RunWithPrivateMounts([](const std::string& scratch) {
    MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    std::filesystem::create_directories(scratch + "/first");
    std::filesystem::create_directories(scratch + "/second");
    hosttest::BlockingFuse first;
    first.Mount(scratch + "/first");
    hosttest::BlockingFuse second;
    second.Mount(scratch + "/second");
    MountWorkers workers(200);
    auto call = [&](MountWorker* worker, const std::string& path) {
      AskFreeSpace(*worker->request);
      std::snprintf(worker->request->path, sizeof worker->request->path, "%s", path.c_str());
      return workers.Run(*worker);
    };
    std::ostringstream report;
    // Mount 1 sticks in worker 0, so mount 2 is served by worker 1.
    MountWorker* zero = workers.Claim(1);
    report << "zero.stuck=" << !call(zero, scratch + "/first") << "\n";
    MountWorker* one = workers.Claim(2);
    report << "one.index=" << workers.IndexOf(*one) << "\none.ran=" << call(one, scratch) << "\n";
    // Mount 1 comes back; worker 0 is idle again and takes mount 2's next call.
    first.Release();
    for (int wait = 0; wait < 200 && workers.Stuck(1); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    MountWorker* again = workers.Claim(2);
    report << "again.index=" << (again ? workers.IndexOf(*again) : -1)
           << "\nagain.ran=" << (again && call(again, scratch)) << "\n";
    // Mount 2's search goes on in worker 1 and sticks there.
    MountWorker* search = workers.ClaimWorker(1, 2);
    report << "search.stuck=" << (search && !call(search, scratch + "/second")) << "\n";
    report << "stuck=" << workers.Stuck(2) << "\nclaimed=" << (workers.Claim(2) != nullptr)
           << "\nrequests=" << second.Requests() << "\n";
    second.Release();
    return report.str();
  });
  if (run.skipped)
    GTEST_SKIP() << run.output;
  const std::string& r = run.output;
  ASSERT_EQ(Value(r, "zero.stuck"), "1") << r;
  ASSERT_EQ(Value(r, "one.index"), "1") << r;
  ASSERT_EQ(Value(r, "again.index"), "0") << r;
  ASSERT_EQ(Value(r, "again.ran"), "1") << r;
  ASSERT_EQ(Value(r, "search.stuck"), "1") << r;
  EXPECT_EQ(Value(r, "stuck"), "1") << r;
  EXPECT_EQ(Value(r, "claimed"), "0") << r;
  EXPECT_EQ(Value(r, "requests"), "1") << r;
}

// A search that has come to its end keeps nothing of the mount open in the worker, so that a
// mount surveyed by the window can still be taken away (a USB stick unmounted).
TEST(MountSearch, ASearchAtItsEndLeavesTheMountFreeToUnmount) {
  const IsolatedRun run = RunWithPrivateMounts([](const std::string& scratch) {
    MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    const std::string stick = scratch + "/stick";
    std::filesystem::create_directories(stick);
    MountOrSkip("ovatest", stick, "tmpfs", 0, "size=1m");
    std::ofstream(stick + "/STACVOL.000") << "x";
    MountWorkers workers(2000);
    std::ostringstream report;
    auto search = [&](MountRequest::Op op, const char* name) {
      MountWorker* worker = workers.Claim(1);
      worker->request->op = op;
      std::snprintf(worker->request->path, sizeof worker->request->path, "%s", stick.c_str());
      std::snprintf(worker->request->name, sizeof worker->request->name, "%s", name);
      worker->request->attributes = 0x06;
      worker->request->search = 0;
      return workers.Run(*worker) ? worker->request->error : -1;
    };
    // One search that finds its file and then none, one that finds nothing.
    report << "first=" << search(MountRequest::kBeginSearch, "STACVOL.*") << "\n";
    report << "next=" << search(MountRequest::kNextMatch, "") << "\n";
    report << "none=" << search(MountRequest::kBeginSearch, "DBLSPACE.*") << "\n";
    errno = 0;
    report << "unmount=" << ::umount2(stick.c_str(), 0) << "\nerrno=" << errno << "\n";
    return report.str();
  });
  if (run.skipped)
    GTEST_SKIP() << run.output;
  const std::string& r = run.output;
  ASSERT_EQ(Value(r, "first"), "0") << r;
  ASSERT_EQ(Value(r, "next"), std::to_string(ENOENT)) << r;
  ASSERT_EQ(Value(r, "none"), std::to_string(ENOENT)) << r;
  EXPECT_EQ(Value(r, "unmount"), "0") << r;
  EXPECT_EQ(Value(r, "errno"), "0") << r;
}

// A program started with its standard descriptors closed gets them back as the first files it
// opens, the worker's socket among them; the worker must still be reachable once it has put
// /dev/null in their place.
TEST(MountWorkerStart, AWorkerServesAProgramStartedWithoutStandardDescriptors) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  // Keep the report pipe out of the way of the lowest numbers.
  const int out = ::fcntl(report[1], F_DUPFD_CLOEXEC, 20);
  ASSERT_GE(out, 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    ::close(report[1]);
    for (int fd = 0; fd <= 2; ++fd) ::close(fd);
    char answer = '?';
    {
      MountWorkers workers(2000);
      MountWorker* worker = workers.Claim(1);
      if (worker != nullptr) {
        AskFreeSpace(*worker->request);
        std::snprintf(worker->request->path, sizeof worker->request->path, "/");
        answer = workers.Run(*worker) && worker->looks[0].freeSpaceError == 0 ? '1' : '0';
      }
    }
    ::_exit(::write(out, &answer, 1) == 1 ? 0 : 1);
  }
  ::close(out);
  ::close(report[1]);
  char answer = 0;
  const bool got = ::read(report[0], &answer, 1) == 1;
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(got);
  EXPECT_EQ(answer, '1');
}

}  // namespace

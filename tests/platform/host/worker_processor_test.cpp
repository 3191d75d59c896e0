// A worker keeps to the processor its caller posts from: the two take turns, so a handoff is then
// a task switch rather than a wake-up of another, sleeping processor.
#include <gtest/gtest.h>
#include <linux/fuse.h>
#include <sched.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/mount_workers.h"
#include "tests/platform/host/blocking_fuse.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"

namespace {

using platform::host::MountLook;
using platform::host::MountRequest;
using platform::host::MountWorker;
using platform::host::MountWorkers;

// The processors a process may run on, as its status file lists them ("3" or "0-15").
std::string AllowedList(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Cpus_allowed_list:", 0) == 0)
      return line.substr(line.find_first_not_of(" \t", std::strlen("Cpus_allowed_list:")));
  }
  return "?";
}

// Keeps the calling thread to one processor for the life of the object.
class OnProcessor {
 public:
  explicit OnProcessor(int cpu) {
    ::sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    ok_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OnProcessor() { ::sched_setaffinity(0, sizeof before_, &before_); }
  bool ok() const { return ok_; }

 private:
  cpu_set_t before_{};
  bool ok_ = false;
};

void AskFreeSpace(MountWorker& worker, const std::string& path) {
  MountRequest& request = *worker.request;
  request.op = MountRequest::kLook;
  request.look = 0;
  std::memset(request.parts, 0, sizeof request.parts);
  request.parts[0] = MountLook::kFreeSpace;
  std::snprintf(request.path, sizeof request.path, "%s", path.c_str());
}

bool AskFreeSpaceOfRoot(MountWorkers& workers, MountWorker& worker) {
  AskFreeSpace(worker, "/");
  return workers.Run(worker) && worker.looks[0].freeSpaceError == 0;
}

TEST(MountWorkerProcessor, AWorkerKeepsToItsCallersProcessorAndFollowsItWhenItMoves) {
  cpu_set_t allowed;
  ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu) {
    if (CPU_ISSET(cpu, &allowed))
      cpus.push_back(cpu);
  }
  if (cpus.size() < 2)
    GTEST_SKIP() << "the test may run on one processor only";

  MountWorkers workers(5000);
  for (const int cpu : cpus) {
    OnProcessor here(cpu);
    ASSERT_TRUE(here.ok());
    MountWorker* worker = workers.Claim(1);
    ASSERT_NE(worker, nullptr);
    ASSERT_TRUE(AskFreeSpaceOfRoot(workers, *worker));
    EXPECT_EQ(AllowedList(worker->pid), std::to_string(cpu))
        << "the worker does not keep to the processor its call came from";
  }
  EXPECT_EQ(workers.WorkerCount(), 1) << "a move of the caller started another worker";
}

// Kept to one processor, a worker waits there behind whatever else runs on it: a call that takes
// longer than a moment lets it run on any processor the program may use, until its next call.
TEST(MountWorkerProcessor, AWorkerWhoseCallTakesLongIsLetRunAnywhereUntilItsNextCall) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    cpu_set_t allowed;
    ::sched_getaffinity(0, sizeof allowed, &allowed);
    if (CPU_COUNT(&allowed) < 2)
      throw hosttest::Skip{"the test may run on one processor only"};
    hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    const std::string slow = scratch + "/slow";
    std::filesystem::create_directories(slow);
    hosttest::BlockingFuse fuse({FUSE_STATFS, 0, 300});
    fuse.Mount(slow);
    const std::string everywhere = AllowedList(::getpid());
    // The pool notes the processors the program may use when it is made.
    MountWorkers workers(5000);
    int cpu = 0;
    while (!CPU_ISSET(cpu, &allowed)) ++cpu;
    OnProcessor here(cpu);
    MountWorker* worker = workers.Claim(1);
    std::ostringstream report;
    AskFreeSpace(*worker, slow);
    workers.Post(*worker);
    report << "answered.soon=" << workers.AnsweredWithin(*worker, MountLook::kFreeSpace, 50000000)
           << "\nwhile.slow=" << (AllowedList(worker->pid) == everywhere) << "\n";
    report << "answered=" << workers.Await(*worker, MountWorkers::kWholeRequest) << "\n";
    MountWorker* again = workers.Claim(2);
    AskFreeSpace(*again, scratch);
    report << "next.answered=" << workers.Run(*again) << "\nsame.worker=" << (again == worker)
           << "\nnext.kept=" << (AllowedList(again->pid) == std::to_string(cpu)) << "\n";
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_EQ(hosttest::Value(r, "answered.soon"), "0") << r;
  EXPECT_EQ(hosttest::Value(r, "while.slow"), "1") << "a slow call left its worker kept\n" << r;
  EXPECT_EQ(hosttest::Value(r, "answered"), "1") << r;
  EXPECT_EQ(hosttest::Value(r, "next.answered"), "1") << r;
  EXPECT_EQ(hosttest::Value(r, "same.worker"), "1") << r;
  EXPECT_EQ(hosttest::Value(r, "next.kept"), "1") << "the next call did not keep it again\n" << r;
}

}  // namespace

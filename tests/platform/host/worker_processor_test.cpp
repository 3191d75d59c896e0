// A worker keeps to the processor its caller posts from: the two take turns, so a handoff is then
// a task switch rather than a wake-up of another, sleeping processor.
#include <gtest/gtest.h>
#include <linux/fuse.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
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

// The processors the test may run on, in order.
std::vector<int> Processors() {
  cpu_set_t allowed;
  std::vector<int> cpus;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
    return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed))
      cpus.push_back(cpu);
  }
  return cpus;
}

bool AskFreeSpaceOfRoot(MountWorkers& workers, MountWorker& worker) {
  AskFreeSpace(worker, "/");
  return workers.Run(worker) && worker.looks[0].freeSpaceError == 0;
}

TEST(MountWorkerProcessor, AWorkerKeepsToItsCallersProcessorAndFollowsItWhenItMoves) {
  const std::vector<int> cpus = Processors();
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
    const std::vector<int> cpus = Processors();
    if (cpus.size() < 2)
      throw hosttest::Skip{"the test may run on one processor only"};
    hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    const std::string slow = scratch + "/slow";
    std::filesystem::create_directories(slow);
    hosttest::BlockingFuse fuse({FUSE_STATFS, 0, 300});
    fuse.Mount(slow);
    const std::string everywhere = AllowedList(::getpid());
    // The pool notes the processors the program may use when it is made.
    MountWorkers workers(5000);
    const int cpu = cpus[0];
    OnProcessor here(cpu);
    MountWorker* worker = workers.Claim(1);
    std::ostringstream report;
    AskFreeSpace(*worker, slow);
    workers.Post(*worker);
    report << "answered.soon=" << workers.AnsweredWithin(*worker, MountLook::kFreeSpace, 50000000)
           << "\nwhile.slow=" << (AllowedList(worker->pid) == everywhere) << "\n";
    report << "answered=" << workers.Await(*worker, MountWorkers::kWholeRequest)
           << "\nfree.space.error=" << worker->looks[0].freeSpaceError
           << "\nslow.requests=" << fuse.Requests() << "\n";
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

// Runs the calling thread in the real-time class at `priority`, above every ordinary task of its
// processor; false where that is not allowed.
bool RealTime(int priority) {
  const sched_param param{priority};
  return ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &param) == 0;
}

void Ordinary() {
  const sched_param param{0};
  ::pthread_setschedparam(::pthread_self(), SCHED_OTHER, &param);
}

enum { kStarting, kHolding, kStop, kDone };

// Spins on its processor for half a second at most, or until told to stop.
void* HoldProcessor(void* state) {
  auto& holder = *static_cast<std::atomic<int>*>(state);
  int starting = kStarting;
  holder.compare_exchange_strong(starting, kHolding);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (holder == kHolding && std::chrono::steady_clock::now() < end) {
  }
  holder = kDone;
  return nullptr;
}

// The processor a worker keeps to may be held by something else before the worker gets to its
// call at all: let run anywhere, it takes the call where the kernel puts it rather than going
// back to the processor that holds it off.
TEST(MountWorkerProcessor, AWorkerHeldOffItsProcessorTakesItsCallElsewhere) {
  // The other tests here keep to the first two processors; the one held here is the last, so
  // that none of them waits behind the holder when they run beside it.
  const std::vector<int> cpus = Processors();
  if (cpus.size() < 4)
    GTEST_SKIP() << "the test needs four processors, the last two apart from the other tests'";
  const int held = cpus.back();
  const int away = cpus[cpus.size() - 2];
  MountWorkers workers(5000);
  OnProcessor onHeld(held);
  ASSERT_TRUE(onHeld.ok());
  MountWorker* worker = workers.Claim(1);
  ASSERT_NE(worker, nullptr);
  ASSERT_TRUE(AskFreeSpaceOfRoot(workers, *worker));  // the worker keeps to `held` from now on
  if (!RealTime(2))
    GTEST_SKIP() << "no real-time scheduling here";

  // A real-time task below this thread holds `held` for half a second once this thread leaves
  // it; the call is posted from `held` before it does, so the worker cannot run there.
  std::atomic<int> holder{kStarting};
  pthread_attr_t attributes;
  ::pthread_attr_init(&attributes);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(held, &one);
  const sched_param below{1};
  ::pthread_attr_setaffinity_np(&attributes, sizeof one, &one);
  ::pthread_attr_setinheritsched(&attributes, PTHREAD_EXPLICIT_SCHED);
  ::pthread_attr_setschedpolicy(&attributes, SCHED_FIFO);
  ::pthread_attr_setschedparam(&attributes, &below);
  pthread_t holding;
  const int started = ::pthread_create(&holding, &attributes, HoldProcessor, &holder);
  ::pthread_attr_destroy(&attributes);
  if (started != 0) {
    Ordinary();
    GTEST_SKIP() << "no real-time scheduling for a second thread here";
  }
  AskFreeSpace(*worker, "/");
  workers.Post(*worker);
  bool answered = false;
  bool answeredWhileHeld = false;
  {
    OnProcessor elsewhere(away);
    answered = workers.Await(*worker, MountWorkers::kWholeRequest);
    answeredWhileHeld = holder == kHolding;
  }
  holder = kStop;
  ::pthread_join(holding, nullptr);
  Ordinary();
  EXPECT_TRUE(answered);
  EXPECT_TRUE(answeredWhileHeld)
      << "the worker went back to the processor that held it off and waited there";
}

}  // namespace

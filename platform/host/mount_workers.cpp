// The caller's side of the mount workers: the pool that starts them, hands each its call, waits
// for the answer with the time limit, and reaps them. What a worker runs is in
// mount_worker_main.cpp; the block the two share, and their handoff, in
// internal/mount_worker_block.h.
#include "platform/host/mount_workers.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/console/break_signal.h"
#include "platform/host/internal/mount_worker_block.h"
#include "platform/host/raw_syscalls.h"
#include "platform/machine/drive_wait.h"

namespace platform::host {
namespace {

using namespace handoff;

// A plain worker's stack; the lowest page is left unmapped, so an overflow faults.
constexpr size_t kStackBytes = 128 * 1024;
constexpr size_t kGuardBytes = 4096;
// How long the caller looks for the worker's answer before it sleeps, where the worker runs on
// another processor: most of a survey's calls are answered within a few microseconds.
constexpr long long kCallerLookNs = 30000;

// Sleeps until the done word holds `parts`, at most `nanoseconds`; a signal, or a part that does
// not complete them, may end it early.
void SleepFor(MountWorkerBlock& block, uint32_t parts, long long nanoseconds) {
  block.wanted.store(parts, std::memory_order_seq_cst);
  const uint32_t done = block.done.load(std::memory_order_seq_cst);
  if (!PartsDone(done, parts)) {
    const timespec timeout{static_cast<time_t>(nanoseconds / 1000000000LL),
                           static_cast<long>(nanoseconds % 1000000000LL)};
    WaitWhile(block.done, done, &timeout);
  }
  block.wanted.store(0, std::memory_order_relaxed);
}

// How long a caller that sleeps for a part of a request waits for the rest of it as well: the
// parts of a look follow each other within microseconds and the survey asks for the next one at
// once, so waiting for them too makes the whole look one wake-up instead of one per part. A part
// that hangs keeps the caller no longer than this beyond the part it asked for.
constexpr long long kRestPatienceNs = 2000000;

// Waits for `parts` as the survey does: where the worker runs on another processor, looked for
// at once for a moment (a look answers within microseconds, and a sleeping processor is slow to
// wake); else slept for together with the rest of the request until `restEndNs`, so that the
// parts asked next are there without another wake-up. True when the parts are done.
bool WaitForRest(MountWorkerBlock& block, uint32_t parts, long long restEndNs, bool look) {
  const auto asked = [parts](uint32_t done) { return PartsDone(done, parts); };
  if (asked(block.done.load(std::memory_order_acquire)) ||
      (look && ComesSoon<Side::kProgram>(block.done, asked, kCallerLookNs))) {
    return true;
  }
  for (;;) {
    const uint32_t done = block.done.load(std::memory_order_acquire);
    const long long left = restEndNs - NowNs<Side::kProgram>();
    if (PartsDone(done, MountWorkers::kWholeRequest) || left <= 0 || BreakRequested())
      return asked(done);
    SleepFor(block, MountWorkers::kWholeRequest, left);
  }
}

// Counts the forks of the program: workers belong to the process that started them, and a
// forked copy of the program starts its own (with its own rights).
std::atomic<unsigned> forks{0};

unsigned ForkGeneration() {
  static const bool watched = [] {
    ::pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1, std::memory_order_relaxed); });
    return true;
  }();
  (void)watched;
  return forks.load(std::memory_order_relaxed);
}

// A stopped worker not yet reaped keeps its memory: a call it was stuck in may still write its
// answer there. The list is the process's, not a pool's: a worker stuck in the kernel when its
// pool went away ends when its call does, and the next pool to look reaps it.
struct Leftover {
  pid_t pid = 0;
  void* memory = nullptr;
  size_t memoryBytes = 0;
};
struct LeftoverList {
  unsigned generation = 0;
  std::array<Leftover, 4 * MountWorkers::kWorkers> entries{};
};

// In a forked copy of the program the list is the parent's: this process neither reaps nor
// unmaps what it names.
LeftoverList& ProcessLeftovers() {
  static LeftoverList list;
  const unsigned now = ForkGeneration();
  if (list.generation != now) {
    list.entries.fill(Leftover{});
    list.generation = now;
  }
  return list;
}

// The parts a look's order asks for, as one mask.
uint8_t PartsOf(const uint8_t (&order)[4]) {
  uint8_t parts = 0;
  for (const uint8_t part : order) parts |= part;
  return parts;
}

}  // namespace

bool MountWorker::Holds(int slot) const {
  if (!busy)
    return false;
  for (int i = 0; i < lookCount; ++i) {
    if (lookSlots[i] == slot)
      return true;
  }
  return false;
}

MountWorkers::MountWorkers(unsigned timeoutMs)
    : timeoutMs_(timeoutMs), generation_(ForkGeneration()) {
  answered_.fill(kNoMount);
  if (::sched_getaffinity(0, sizeof allowed_, &allowed_) != 0)
    CPU_ZERO(&allowed_);
}

void MountWorkers::LetRoam(MountWorker& worker) {
  if (worker.pid <= 0 || CPU_COUNT(&allowed_) == 0)
    return;
  MountWorkerBlock& block = *worker.block;
  const uint32_t call = block.posted.load(std::memory_order_relaxed);
  if (block.roamingCall.exchange(call, std::memory_order_relaxed) == call)
    return;  // let roam already
  ::sched_setaffinity(worker.pid, sizeof allowed_, &allowed_);
}

void MountWorkers::ForgetOthersWorkers() {
  const unsigned now = ForkGeneration();
  if (now == generation_)
    return;
  generation_ = now;
  // The workers and leftovers are the parent's: this process neither asks nor reaps them.
  for (MountWorker& worker : workers_) {
    if (worker.pid > 0)
      ::munmap(worker.memory, worker.memoryBytes);
    worker = MountWorker{};
  }
}

MountWorkers::~MountWorkers() {
  EndWorkers();
}

void MountWorkers::EndWorkers() {
  ForgetOthersWorkers();
  for (MountWorker& worker : workers_) {
    // An idle worker waits on its block, where SIGKILL ends it at once: it is reaped here. One
    // whose call has not come back may be held in the kernel; it is left to the next reaping.
    if (worker.pid > 0 && !worker.busy) {
      ::kill(worker.pid, SIGKILL);
      while (::waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      ::munmap(worker.memory, worker.memoryBytes);
      worker = MountWorker{};
    }
    Stop(worker);
  }
  ReapLeftovers();
}

bool MountWorkers::Start(MountWorker& worker, Kind kind) {
  const bool shareMemory = kind == kPlain && raw::kWorkersShareMemory;
  const size_t bytes = (kind == kPlain ? kStackBytes : 0) + sizeof(MountWorkerBlock);
  void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        (shareMemory ? MAP_PRIVATE : MAP_SHARED) | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    startError_ = errno;
    return false;
  }
  char* base = static_cast<char*>(memory);
  if (kind == kPlain)
    ::mprotect(base, kGuardBytes, PROT_NONE);
  // The mapping comes zeroed, which is the block's idle state.
  auto* block = reinterpret_cast<MountWorkerBlock*>(base + (kind == kPlain ? kStackBytes : 0));
  block->parent = ::getpid();
  // A new process starts where its parent runs: until it says otherwise, the two share one.
  block->callerCpu.store(::sched_getcpu(), std::memory_order_relaxed);
  block->workerCpu.store(block->callerCpu.load(std::memory_order_relaxed),
                         std::memory_order_relaxed);
  block->library = kind == kLibrary;

  // The worker starts with every signal blocked and keeps them so: Ctrl-C reaches the whole
  // foreground group, and only the program decides what it means.
  sigset_t all;
  sigset_t before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  pid_t pid;
  if (shareMemory) {
    pid = ::clone(PlainWorkerMain, base + kStackBytes, CLONE_VM | SIGCHLD, block);
  } else {
    pid = ::fork();
    if (pid == 0)
      BeginWorker(*block);
  }
  const int startError = errno;
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (pid < 0) {
    startError_ = startError;
    ::munmap(memory, bytes);
    return false;
  }
  worker = MountWorker{};
  worker.pid = pid;
  worker.library = kind == kLibrary;
  worker.block = block;
  worker.request = &block->request;
  worker.looks = block->looks.data();
  worker.memory = memory;
  worker.memoryBytes = bytes;
  return true;
}

void MountWorkers::Stop(MountWorker& worker) {
  if (worker.pid <= 0)
    return;
  // An idle worker ends at once, and one left waiting on a dead mount once the kernel lets go of
  // its call; neither is waited for. What is left of them is reaped here later, or by the system
  // when the program ends.
  ::kill(worker.pid, SIGKILL);
  ReapLeftovers();
  bool kept = false;
  for (Leftover& left : ProcessLeftovers().entries) {
    if (left.pid == 0) {
      left = {worker.pid, worker.memory, worker.memoryBytes};
      kept = true;
      break;
    }
  }
  (void)kept;  // with no place to note it, its memory is never given back
  worker = MountWorker{};
}

void MountWorkers::ReapLeftovers() {
  for (Leftover& left : ProcessLeftovers().entries) {
    if (left.pid > 0 && ::waitpid(left.pid, nullptr, WNOHANG) != 0) {
      ::munmap(left.memory, left.memoryBytes);
      left = Leftover{};
    }
  }
}

void MountWorkers::Collect(MountWorker& worker) {
  if (!worker.busy)
    return;
  if (worker.block->state.load(std::memory_order_acquire) == kAnswered) {
    worker.block->state.store(kIdle, std::memory_order_relaxed);
    worker.busy = false;
    return;
  }
  // A worker that died (killed from outside) will never answer.
  if (::waitpid(worker.pid, nullptr, WNOHANG) == worker.pid) {
    ::munmap(worker.memory, worker.memoryBytes);
    worker = MountWorker{};
  }
}

void MountWorkers::StopIdleLibraryWorkers() {
  for (MountWorker& worker : workers_) {
    if (worker.pid > 0 && worker.library && !worker.busy)
      Stop(worker);
  }
}

MountWorker* MountWorkers::Claim(int key, Kind kind) {
  ForgetOthersWorkers();
  StopIdleLibraryWorkers();
  ReapLeftovers();
  if (!MayStart(key))
    return nullptr;
  MountWorker* free = nullptr;
  for (MountWorker& worker : workers_) {
    if (kind == kPlain && worker.pid > 0 && !worker.busy && !worker.library) {
      worker.key = key;
      return &worker;
    }
    if (free == nullptr && worker.pid <= 0)
      free = &worker;
  }
  if (free == nullptr || !Start(*free, kind))
    return nullptr;
  free->key = key;
  return free;
}

MountWorker* MountWorkers::ClaimWorker(int index, int key) {
  ForgetOthersWorkers();
  StopIdleLibraryWorkers();
  if (index < 0 || index >= static_cast<int>(kWorkers) || !MayStart(key))
    return nullptr;
  MountWorker& worker = workers_[index];
  Collect(worker);
  if (worker.pid <= 0 || worker.busy)
    return nullptr;
  worker.key = key;
  return &worker;
}

void MountWorkers::Post(MountWorker& worker) {
  MountWorkerBlock& block = *worker.block;
  // The looks of the request, in the order the worker takes them; the mounts of those after the
  // first were named by the caller.
  const MountRequest& request = block.request;
  worker.lookCount = 0;
  if (request.op == MountRequest::kLook) {
    worker.lookSlots[0] = static_cast<uint8_t>(request.look);
    worker.lookParts[0] = PartsOf(request.parts);
    worker.lookKeys[0] = worker.key;
    worker.lookCount = 1;
    for (uint8_t i = 0; i < request.thenCount && i < sizeof request.then; ++i) {
      const int slot = request.then[i];
      worker.lookSlots[worker.lookCount] = static_cast<uint8_t>(slot);
      worker.lookParts[worker.lookCount] = PartsOf(block.looks[slot].asked.parts);
      ++worker.lookCount;
    }
  }
  block.done.store(0, std::memory_order_relaxed);
  block.progressNs.store(NowNs<Side::kProgram>(), std::memory_order_relaxed);
  block.callerCpu.store(::sched_getcpu(), std::memory_order_relaxed);
  block.posted.fetch_add(1, std::memory_order_relaxed);
  block.state.store(kPosted, std::memory_order_seq_cst);
  if (block.workerAsleep.load(std::memory_order_seq_cst) != 0)
    Wake(block.state);
  worker.busy = true;
}

bool MountWorkers::Await(MountWorker& worker, uint32_t parts) {
  MountWorkerBlock& block = *worker.block;
  const long long limitNs = timeoutMs_ * 1000000LL;
  const bool look = block.workerCpu.load(std::memory_order_relaxed) !=
                    block.callerCpu.load(std::memory_order_relaxed);
  const long long now = NowNs<Side::kProgram>();
  bool answered = WaitForRest(
      block, parts,
      std::min(now + kRestPatienceNs, block.progressNs.load(std::memory_order_relaxed) + limitNs),
      look);
  if (!answered)
    LetRoam(worker);
  while (!answered) {
    const long long left =
        block.progressNs.load(std::memory_order_relaxed) + limitNs - NowNs<Side::kProgram>();
    if (left <= 0 || BreakRequested()) {
      NoteStuckLook(worker);
      NoteAnswered(worker.key, false);
      return false;  // stuck until the answer comes
    }
    // In slices, so that Ctrl-C (which may land outside the wait) and a worker that died are seen.
    SleepFor(block, parts, std::min<long long>(left, 20000000LL));
    answered = PartsDone(block.done.load(std::memory_order_acquire), parts);
    if (!answered)
      ServeDriveWait();
    if (!answered && ::waitpid(worker.pid, nullptr, WNOHANG) == worker.pid) {
      ::munmap(worker.memory, worker.memoryBytes);
      worker = MountWorker{};
      return false;  // the worker is gone
    }
  }
  const uint32_t done = block.done.load(std::memory_order_acquire);
  // The looks whose parts were waited for answered; another call's mount is the worker's key.
  bool noted = false;
  for (int i = 0; i < worker.lookCount; ++i) {
    const uint32_t lookBits = LookBits(worker.lookSlots[i], MountLook::kEveryPart);
    if (parts == kWholeRequest || (parts & lookBits) != 0) {
      NoteAnswered(worker.lookKeys[i], true);
      noted = true;
    }
  }
  if (!noted)
    NoteAnswered(worker.key, true);
  if ((done & kWholeRequest) != 0) {
    block.state.store(kIdle, std::memory_order_relaxed);
    worker.busy = false;
  }
  return true;
}

bool MountWorkers::AnsweredWithin(MountWorker& worker, uint32_t parts, long long nanoseconds) {
  MountWorkerBlock& block = *worker.block;
  const long long end = NowNs<Side::kProgram>() + nanoseconds;
  // Looked for at once, then slept for with the rest of the request, as Await does.
  const bool look = block.workerCpu.load(std::memory_order_relaxed) !=
                    block.callerCpu.load(std::memory_order_relaxed);
  if (WaitForRest(block, parts, std::min(end, NowNs<Side::kProgram>() + kRestPatienceNs), look))
    return true;
  LetRoam(worker);
  for (;;) {
    if (PartsDone(block.done.load(std::memory_order_acquire), parts))
      return true;
    const long long left = end - NowNs<Side::kProgram>();
    if (left <= 0 || BreakRequested())
      return false;
    SleepFor(block, parts, left);
  }
}

int MountWorkers::KeyAt(const MountWorker& worker) {
  const uint32_t done = worker.block->done.load(std::memory_order_acquire);
  for (int i = 0; i < worker.lookCount; ++i) {
    if (!PartsDone(done, LookBits(worker.lookSlots[i], worker.lookParts[i])))
      return worker.lookKeys[i];
  }
  return worker.key;
}

void MountWorkers::NoteStuckLook(MountWorker& worker) {
  worker.key = KeyAt(worker);
}

bool MountWorkers::MayStart(int key) {
  if (Stuck(key))
    return false;
  for (int answered : answered_) {
    if (answered == key)
      return true;
  }
  return StuckCount() < kStuckLimit;
}

void MountWorkers::NoteAnswered(int key, bool answered) {
  for (int& known : answered_) {
    if (known == key) {
      if (!answered)
        known = kNoMount;
      return;
    }
  }
  if (!answered)
    return;
  for (int& known : answered_) {
    if (known == kNoMount) {
      known = key;
      return;
    }
  }
  answered_[nextAnswered_] = key;
  nextAnswered_ = (nextAnswered_ + 1) % answered_.size();
}

// More than one worker can have last served the mount (a search goes on in the worker that
// began it), so every one of them is looked at.
bool MountWorkers::Stuck(int key) {
  ForgetOthersWorkers();
  bool stuck = false;
  for (MountWorker& worker : workers_) {
    Collect(worker);
    if (worker.pid > 0 && worker.busy && KeyAt(worker) == key)
      stuck = true;
  }
  return stuck;
}

int MountWorkers::StuckCount() {
  int count = 0;
  for (MountWorker& worker : workers_) {
    Collect(worker);
    count += worker.pid > 0 && worker.busy ? 1 : 0;
  }
  return count;
}

void MountWorkers::StartAhead() {
  for (MountWorker& worker : workers_) {
    if (worker.pid > 0)
      return;
  }
  Start(workers_[0], kPlain);
}

int MountWorkers::WorkerCount() const {
  int count = 0;
  for (const MountWorker& worker : workers_) count += worker.pid > 0 ? 1 : 0;
  return count;
}

}  // namespace platform::host

#include "platform/host/mount_workers.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/console/break_signal.h"
#include "platform/host/cd_audio.h"
#include "platform/host/raw_syscalls.h"
#include "platform/host/volume_label.h"
#include "platform/machine/drive_wait.h"

namespace platform::host {

// The state word says whose turn it is: the caller posts a call, the worker answers it. The
// done word says how far the worker has got with it: the MountLook parts it has taken, and
// kWholeRequest once the state says answered. The caller waits on the done word.
enum : uint32_t { kIdle = 0, kPosted = 1, kAnswered = 2 };

struct MountWorkerBlock {
  std::atomic<uint32_t> state;
  std::atomic<uint32_t> done;
  // When the request was posted or last had a part done (CLOCK_MONOTONIC): the time limit of
  // each part counts from there, so a request posted ahead of its caller's wait (the looks of a
  // survey pass, all posted at once) is held to one limit per part, not one per wait.
  std::atomic<long long> progressNs;
  // The processor each side ran on when it last handed over. Looking for the other's move pays
  // only while the other runs on another processor: on the same one it keeps the other from
  // running at all, and the kernel often wakes the worker where the program runs.
  std::atomic<int> callerCpu;
  std::atomic<int> workerCpu;
  // Which parts the caller sleeps for (the done word's bits; kWholeRequest: the whole request),
  // 0 while it does not sleep; and whether the worker sleeps for a call. Each side wakes the
  // other only when it sleeps for what has come, so that a look whose parts follow each other
  // is one wake-up each way rather than one per part.
  std::atomic<uint32_t> wanted;
  std::atomic<uint32_t> workerAsleep;
  pid_t parent;
  bool library;
  MountRequest request;
  std::array<RootSearch, kSearchesPerWorker> searches;
  std::array<MountLook, kLooksPerWorker> looks;
};

namespace {

static_assert(std::atomic<uint32_t>::is_always_lock_free && sizeof(std::atomic<uint32_t>) == 4);

// A plain worker's stack; the lowest page is left unmapped, so an overflow faults.
constexpr size_t kStackBytes = 128 * 1024;
constexpr size_t kGuardBytes = 4096;
// How long each side looks for the other's next move before it sleeps: a survey's calls follow
// each other within microseconds, and most are answered within a few.
constexpr long long kCallerLookNs = 30000;
constexpr long long kWorkerLookNs = 30000;
// The processors a worker can be kept to (the kernel's own limit by default).
constexpr int kCpuMaskBits = 8192;

uint32_t* Word(std::atomic<uint32_t>& word) {
  return reinterpret_cast<uint32_t*>(&word);
}

void Wake(std::atomic<uint32_t>& word) {
  raw::Sys(SYS_futex, Word(word), FUTEX_WAKE, 1);
}

// Sleeps while `word` is `seen`, at most `timeout` (null: no limit); a signal ends it early.
void WaitWhile(std::atomic<uint32_t>& word, uint32_t seen, const timespec* timeout) {
  raw::Sys(SYS_futex, Word(word), FUTEX_WAIT, seen, timeout);
}

// The program reads the clock through the C library, which needs no system call; a worker
// asks the kernel.
enum class Side { kProgram, kWorker };

template <Side side>
long long NowNs() {
  timespec now{};
  if constexpr (side == Side::kProgram) {
    ::clock_gettime(CLOCK_MONOTONIC, &now);
  } else {
    raw::Sys(SYS_clock_gettime, CLOCK_MONOTONIC, &now);
  }
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// A moment's pause in a loop that waits for another processor.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  __asm__ volatile("yield");
#endif
}

// Looks at `word` at once for up to `nanoseconds`, until `arrived` says what it holds is what
// is waited for: an answer or a call that comes within them is taken without the sleep and
// wake-up that a futex wait costs. The look keeps the processor rather than yielding it: on a
// busy machine a yield hands it to another program for a whole time slice, far longer than the
// wait, and then sleeping at once is better.
template <Side side, class Arrived>
bool ComesSoon(const std::atomic<uint32_t>& word, Arrived arrived, long long nanoseconds) {
  const long long end = NowNs<side>() + nanoseconds;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (arrived(word.load(std::memory_order_acquire)))
        return true;
      CpuRelax();
    }
    if (NowNs<side>() >= end)
      return false;
  }
}

// Whether the done word holds the parts waited for (kWholeRequest: the whole request).
bool PartsDone(uint32_t done, uint32_t parts) {
  return (done & parts) == parts || (done & MountWorkers::kWholeRequest) != 0;
}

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

// The counts of the file system that the open root `fd` lies in.
int FreeSpaceOfRoot(int fd, struct statvfs& stats) {
  int error = 0;
  if constexpr (raw::kWorkersShareMemory) {
    struct statfs facts {};
    const long done = raw::Sys(SYS_fstatfs, fd, &facts);
    if (done < 0) {
      error = static_cast<int>(-done);
    } else {
      stats = {};
      stats.f_bsize = static_cast<unsigned long>(facts.f_bsize);
      stats.f_frsize = static_cast<unsigned long>(facts.f_frsize);
      stats.f_blocks = facts.f_blocks;
      stats.f_bfree = facts.f_bfree;
      stats.f_bavail = facts.f_bavail;
      stats.f_files = facts.f_files;
      stats.f_ffree = facts.f_ffree;
      stats.f_favail = facts.f_ffree;
      stats.f_namemax = static_cast<unsigned long>(facts.f_namelen);
    }
  } else if (::fstatvfs(fd, &stats) != 0) {
    error = errno;
  }
  return error;
}

int FreeSpaceOf(const char* mountPoint, const MountIdentity& mount, struct statvfs& stats) {
  // O_PATH needs no permission to read the folder; O_DIRECTORY refuses a file mounted on a
  // file, which is no drive.
  const int fd = OpenMountRoot(mountPoint, O_PATH | O_DIRECTORY | O_CLOEXEC, mount);
  if (fd < 0)
    return -fd;
  const int error = FreeSpaceOfRoot(fd, stats);
  raw::Close(fd);
  return error;
}

// Whether `device` opens as a block device: one that does not (no permission, no medium) has no
// label to read, and no library worker need be started for it.
bool BlockDeviceOpens(const char* device) {
  const int fd = raw::OpenAt(AT_FDCWD, device, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct statx facts {};
  const bool block = raw::Sys(SYS_statx, fd, "", AT_EMPTY_PATH, STATX_TYPE, &facts) == 0 &&
                     S_ISBLK(facts.stx_mode);
  raw::Close(fd);
  return block;
}

// Marks a part of the request done, and wakes the caller if it sleeps for what is now done; the
// last part is marked by Finish. The mark and the look at `wanted` are sequentially consistent,
// as are the caller's store of `wanted` and its look at the done word: one of the two sides sees
// the other's, so the caller never sleeps through the part it waits for.
void MarkDone(MountWorkerBlock& block, uint32_t part) {
  block.progressNs.store(NowNs<Side::kWorker>(), std::memory_order_relaxed);
  const uint32_t done = block.done.fetch_or(part, std::memory_order_seq_cst) | part;
  const uint32_t wanted = block.wanted.load(std::memory_order_seq_cst);
  if (wanted != 0 && PartsDone(done, wanted))
    Wake(block.done);
}

// The request answered, with its last part.
void Finish(MountWorkerBlock& block, uint32_t part) {
  block.state.store(kAnswered, std::memory_order_release);
  block.done.fetch_or(part | MountWorkers::kWholeRequest, std::memory_order_seq_cst);
  if (block.wanted.load(std::memory_order_seq_cst) != 0)
    Wake(block.done);
}

// Takes the parts of a look in the order asked, the last one left for Finish to mark. The root
// is kept open from its part to a listing or a free space that follows it, which are then read
// from the root opened and checked once, and no longer: an open directory would keep the mount
// busy, so that it could not be unmounted while the program runs.
uint32_t TakeLook(MountWorkerBlock& block) {
  const MountRequest& request = block.request;
  MountLook& look = block.looks[request.look];
  int root = -EBADF;  // the root's descriptor, or minus the error of opening it
  bool opened = false;
  const auto openRoot = [&] {
    if (!opened)
      root = OpenMountRoot(request.path, O_RDONLY | O_DIRECTORY | O_CLOEXEC, request.mount);
    opened = true;
  };
  uint32_t part = 0;
  for (size_t i = 0; i < sizeof request.parts && request.parts[i] != 0; ++i) {
    if (part != 0)
      MarkDone(block, part);
    part = request.parts[i];
    switch (part) {
      case MountLook::kRoot:
        openRoot();
        look.rootError = root < 0 ? -root : 0;
        break;
      case MountLook::kListing:
        openRoot();
        if (root >= 0) {
          ListRoot(root, look.listing);
        } else {
          look.listing.error = -root;
          look.listing.count = 0;
          look.listing.full = false;
          look.listing.hasFolders = false;
        }
        break;
      case MountLook::kFreeSpace:
        // A root that did not open for reading may still open for its counts.
        look.freeSpaceError = opened && root >= 0
                                  ? FreeSpaceOfRoot(root, look.stats)
                                  : FreeSpaceOf(request.path, request.mount, look.stats);
        break;
      case MountLook::kDevice:
        look.deviceOpens = look.rootError == 0 && BlockDeviceOpens(request.device);
        break;
    }
    const uint8_t next = i + 1 < sizeof request.parts ? request.parts[i + 1] : 0;
    if (opened && next != MountLook::kListing && next != MountLook::kFreeSpace) {
      if (root >= 0)
        raw::Close(root);
      opened = false;
    }
  }
  return part;
}

// The calls a plain worker makes, with system calls of its own only. False for a call that
// needs a library.
bool ExecutePlainRequest(MountRequest& request,
                         std::array<RootSearch, kSearchesPerWorker>& searches) {
  request.error = 0;
  switch (request.op) {
    case MountRequest::kBeginSearch: {
      RootSearch& search = searches[request.search];
      request.error =
          BeginRootSearch(request.path, request.mount, request.name, request.attributes, search);
      if (request.error == 0)
        request.error = NextRootMatch(search, request.record, request.modified);
      break;
    }
    case MountRequest::kNextMatch:
      request.error = NextRootMatch(searches[request.search], request.record, request.modified);
      break;
    case MountRequest::kLook:  // taken by TakeLook
    case MountRequest::kDeviceLabel:
    case MountRequest::kCdAudioLength:
      return false;
  }
  // A search at its end (or failed) lets go of the mount's root: an open directory would keep
  // the mount busy, so that it could not be unmounted while the program runs.
  if ((request.op == MountRequest::kBeginSearch || request.op == MountRequest::kNextMatch) &&
      request.error != 0) {
    EndRootSearch(searches[request.search]);
  }
  return true;
}

void ExecuteMountRequest(MountRequest& request,
                         std::array<RootSearch, kSearchesPerWorker>& searches) {
  if (ExecutePlainRequest(request, searches))
    return;
  switch (request.op) {
    case MountRequest::kDeviceLabel: {
      const std::string label = LabelFromDevice(request.device);
      std::snprintf(request.label, sizeof request.label, "%s", label.c_str());
      break;
    }
    case MountRequest::kCdAudioLength:
      request.milliseconds = ReadCdAudioLengthMs(request.path);
      break;
    default:
      break;
  }
}

// Keeps the worker to the processor its caller ran on when it last posted. The two take turns,
// the caller sleeping while the worker answers, so they lose nothing by sharing a processor, and
// a handoff on one processor is a task switch where one across two wakes a sleeping processor
// (tens of microseconds on a virtual machine). Where the call is refused (a processor set that
// forbids it) the worker runs where the kernel puts it, as before.
void FollowCaller(const MountWorkerBlock& block, unsigned& cpu) {
  const int caller = block.callerCpu.load(std::memory_order_relaxed);
  if (caller < 0 || static_cast<unsigned>(caller) == cpu || caller >= kCpuMaskBits)
    return;
  std::array<unsigned long, kCpuMaskBits / (8 * sizeof(unsigned long))> mask{};
  mask[caller / (8 * sizeof(unsigned long))] = 1UL << (caller % (8 * sizeof(unsigned long)));
  if (raw::Sys(SYS_sched_setaffinity, 0, sizeof mask, mask.data()) == 0)
    raw::Sys(SYS_getcpu, &cpu, nullptr, nullptr);
}

// The worker's life: answer calls until the caller goes away (its death kills the worker). The
// calls of a survey follow each other closely, so after each answer a worker on a processor of
// its own looks for the next call for a moment before it sleeps.
[[noreturn]] void Serve(MountWorkerBlock& block) {
  for (;;) {
    unsigned cpu = 0;
    raw::Sys(SYS_getcpu, &cpu, nullptr, nullptr);
    FollowCaller(block, cpu);
    block.workerCpu.store(static_cast<int>(cpu), std::memory_order_relaxed);
    const bool look = static_cast<int>(cpu) != block.callerCpu.load(std::memory_order_relaxed);
    const uint32_t seen = block.state.load(std::memory_order_acquire);
    if (seen != kPosted &&
        (!look ||
         !ComesSoon<Side::kWorker>(
             block.state, [](uint32_t state) { return state == kPosted; }, kWorkerLookNs))) {
      // Said before the last look at the state, which Post makes after its store: either the
      // caller sees the worker asleep and wakes it, or the worker sees the call.
      block.workerAsleep.store(1, std::memory_order_seq_cst);
      const uint32_t now = block.state.load(std::memory_order_seq_cst);
      if (now != kPosted)
        WaitWhile(block.state, now, nullptr);
      block.workerAsleep.store(0, std::memory_order_relaxed);
      continue;
    }
    uint32_t last = 0;
    if (block.request.op == MountRequest::kLook) {
      last = TakeLook(block);
    } else if (block.library) {
      ExecuteMountRequest(block.request, block.searches);
    } else if (!ExecutePlainRequest(block.request, block.searches)) {
      block.request.error = ENOSYS;
    }
    Finish(block, last);
  }
}

// The start of every worker: it dies with the program, even when the program died before the
// worker could ask for that, and lets go of the program's descriptors, so that a worker left
// waiting on a dead mount holds no pipe or terminal open.
[[noreturn]] void BeginWorker(MountWorkerBlock& block) {
  // Kept to the caller's processor from the start: what follows then runs while the caller
  // waits, without a move halfway through.
  unsigned cpu = ~0u;
  FollowCaller(block, cpu);
  raw::Sys(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL);
  if (raw::Sys(SYS_getppid) != block.parent)
    raw::Sys(SYS_exit, 0);
  if (raw::Sys(SYS_close_range, 0, ~0u, 0) != 0) {
    for (int fd = 0; fd < 4096; ++fd) raw::Close(fd);
  }
  if (block.library) {
    // Libraries may write to the standard descriptors: they lead nowhere.
    const int devnull = raw::OpenAt(AT_FDCWD, "/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2 && devnull >= 0; ++fd) raw::Sys(SYS_dup3, devnull, fd, 0);
    if (devnull > 2)
      raw::Close(devnull);
  }
  Serve(block);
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

int PlainWorkerMain(void* block) {
  BeginWorker(*static_cast<MountWorkerBlock*>(block));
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

}  // namespace

MountWorkers::MountWorkers(unsigned timeoutMs)
    : timeoutMs_(timeoutMs), generation_(ForkGeneration()) {
  answered_.fill(kNoMount);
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
  // The mapping comes zeroed, which is the block's idle state; only the searches need marking.
  auto* block = reinterpret_cast<MountWorkerBlock*>(base + (kind == kPlain ? kStackBytes : 0));
  block->parent = ::getpid();
  // A new process starts where its parent runs: until it says otherwise, the two share one.
  block->callerCpu.store(::sched_getcpu(), std::memory_order_relaxed);
  block->workerCpu.store(block->callerCpu.load(std::memory_order_relaxed),
                         std::memory_order_relaxed);
  block->library = kind == kLibrary;
  for (RootSearch& search : block->searches) search.fd = -1;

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
  if (worker.pid <= 0 || worker.busy)
    return nullptr;
  worker.key = key;
  return &worker;
}

void MountWorkers::Post(MountWorker& worker) {
  MountWorkerBlock& block = *worker.block;
  block.done.store(0, std::memory_order_relaxed);
  block.progressNs.store(NowNs<Side::kProgram>(), std::memory_order_relaxed);
  block.callerCpu.store(::sched_getcpu(), std::memory_order_relaxed);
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
  while (!answered) {
    const long long left =
        block.progressNs.load(std::memory_order_relaxed) + limitNs - NowNs<Side::kProgram>();
    if (left <= 0 || BreakRequested()) {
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
  if ((block.done.load(std::memory_order_acquire) & kWholeRequest) != 0) {
    block.state.store(kIdle, std::memory_order_relaxed);
    worker.busy = false;
  }
  NoteAnswered(worker.key, true);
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
  for (;;) {
    if (PartsDone(block.done.load(std::memory_order_acquire), parts))
      return true;
    const long long left = end - NowNs<Side::kProgram>();
    if (left <= 0 || BreakRequested())
      return false;
    SleepFor(block, parts, left);
  }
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
    if (worker.pid > 0 && worker.key == key && worker.busy)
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

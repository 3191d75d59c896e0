// The block of memory a mount worker shares with its caller, and the handoff over it that both
// sides use: the caller's pool (mount_workers.cpp) and the worker's own program
// (mount_worker_main.cpp). For the host bridge's worker code only.
//
// Everything here may run inside a plain worker, which shares the program's memory: it makes its
// system calls without the C library (raw_syscalls.h), except where a template is told it runs in
// the program (Side::kProgram).
#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <time.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/host/mount_workers.h"
#include "platform/host/raw_syscalls.h"
#include "platform/host/root_search.h"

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
  // How many calls the caller has posted, and the number of the one it let run on any processor
  // (a call that took long; 0: none). The worker takes that call where the kernel put it, and
  // keeps to the caller's processor again once it is answered.
  std::atomic<uint32_t> posted;
  std::atomic<uint32_t> roamingCall;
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

static_assert(std::atomic<uint32_t>::is_always_lock_free && sizeof(std::atomic<uint32_t>) == 4);

// The start of every worker, in the new process (mount_worker_main.cpp): it never returns.
[[noreturn]] void BeginWorker(MountWorkerBlock& block);
// The same, as the entry of a plain worker cloned onto a stack of its own; `block` is its block.
int PlainWorkerMain(void* block);
// Makes a call that needs a library (MountRequest::NeedsLibrary), in a library worker only
// (mount_worker_library.cpp).
void ExecuteLibraryRequest(MountRequest& request);

namespace handoff {

inline uint32_t* Word(std::atomic<uint32_t>& word) {
  return reinterpret_cast<uint32_t*>(&word);
}

inline void Wake(std::atomic<uint32_t>& word) {
  raw::Sys(SYS_futex, Word(word), FUTEX_WAKE, 1);
}

// Sleeps while `word` is `seen`, at most `timeout` (null: no limit); a signal ends it early.
inline void WaitWhile(std::atomic<uint32_t>& word, uint32_t seen, const timespec* timeout) {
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
inline bool PartsDone(uint32_t done, uint32_t parts) {
  return (done & parts) == parts || (done & MountWorkers::kWholeRequest) != 0;
}

}  // namespace handoff
}  // namespace platform::host

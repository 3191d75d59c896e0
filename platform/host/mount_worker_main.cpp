// The program a mount worker runs: it waits on its block for a call, makes it, answers it in the
// block and waits again, until the program that started it goes away.
//
// No C library in this file. A plain worker is cloned with CLONE_VM and shares the program's
// memory and thread storage, so nothing here may touch the C library's state: no errno, no
// allocation, no locale, no stdio, no library call at all. The code here, and all it calls, makes
// its system calls itself: raw_syscalls.h, the handoff in internal/mount_worker_block.h, the root's
// listing and searches (root_listing.h, root_search.h) and mount_point_open.h, which keep the
// same rule. Two exceptions, each in a process of its own: where workers are forked
// (raw::kWorkersShareMemory is false) the library's fstatvfs stands in for the raw call, and a
// library worker, always forked, hands the calls that need a library to ExecuteLibraryRequest
// (mount_worker_library.cpp).
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "platform/host/internal/mount_worker_block.h"
#include "platform/host/mount_point_open.h"
#include "platform/host/raw_syscalls.h"
#include "platform/host/root_listing.h"
#include "platform/host/root_search.h"

namespace platform::host {
namespace {

using namespace handoff;

// How long a worker on a processor of its own looks for its next call before it sleeps: a
// survey's calls follow each other within microseconds.
constexpr long long kWorkerLookNs = 30000;
// The processors a worker can be kept to (the kernel's own limit by default).
constexpr int kCpuMaskBits = 8192;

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

// Takes the parts of the look in slot `slot` in the order asked, `parts` (of the mount at `path`
// that must still be `mount`; `device` its block device), and answers the done bits of the last
// one, left for the caller to mark. The root is kept open from its part to a listing or a free
// space that follows it, which are then read from the root opened and checked once, and no
// longer: an open directory would keep the mount busy, so that it could not be unmounted while
// the program runs.
uint32_t TakeLook(MountWorkerBlock& block, int slot, const uint8_t (&parts)[4], const char* path,
                  const MountIdentity& mount, const char* device) {
  MountLook& look = block.looks[slot];
  int root = -EBADF;  // the root's descriptor, or minus the error of opening it
  bool opened = false;
  const auto openRoot = [&] {
    if (!opened)
      root = OpenMountRoot(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC, mount);
    opened = true;
  };
  uint32_t part = 0;
  for (size_t i = 0; i < sizeof parts && parts[i] != 0; ++i) {
    if (part != 0)
      MarkDone(block, LookBits(slot, part));
    part = parts[i];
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
        look.freeSpaceError = opened && root >= 0 ? FreeSpaceOfRoot(root, look.stats)
                                                  : FreeSpaceOf(path, mount, look.stats);
        break;
      case MountLook::kDevice:
        look.deviceOpens = look.rootError == 0 && BlockDeviceOpens(device);
        break;
    }
    const uint8_t next = i + 1 < sizeof parts ? parts[i + 1] : 0;
    if (opened && next != MountLook::kListing && next != MountLook::kFreeSpace) {
      if (root >= 0)
        raw::Close(root);
      opened = false;
    }
  }
  return LookBits(slot, part);
}

// Takes the looks of a kLook request, the first one as the request's fields say and those that
// follow as their slots do; answers the done bits of the last part, left for Finish to mark.
uint32_t TakeLooks(MountWorkerBlock& block) {
  const MountRequest& request = block.request;
  uint32_t last =
      TakeLook(block, request.look, request.parts, request.path, request.mount, request.device);
  for (uint8_t i = 0; i < request.thenCount && i < sizeof request.then; ++i) {
    MarkDone(block, last);
    const int slot = request.then[i];
    const MountLook::Asked& asked = block.looks[slot].asked;
    last = TakeLook(block, slot, asked.parts, asked.path, asked.mount, asked.device);
  }
  return last;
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

// Keeps the worker to the processor its caller ran on when it last posted. The two take turns,
// the caller sleeping while the worker answers, so they lose nothing by sharing a processor, and
// a handoff on one processor is a task switch where one across two wakes a sleeping processor
// (tens of microseconds on a virtual machine). Where the call is refused (a processor set that
// forbids it) the worker runs where the kernel puts it, as before.
void FollowCaller(MountWorkerBlock& block, unsigned& cpu) {
  const int caller = block.callerCpu.load(std::memory_order_relaxed);
  if (caller < 0 || caller >= kCpuMaskBits || static_cast<unsigned>(caller) == cpu)
    return;
  std::array<unsigned long, kCpuMaskBits / (8 * sizeof(unsigned long))> mask{};
  mask[caller / (8 * sizeof(unsigned long))] = 1UL << (caller % (8 * sizeof(unsigned long)));
  if (raw::Sys(SYS_sched_setaffinity, 0, sizeof mask, mask.data()) == 0)
    raw::Sys(SYS_getcpu, &cpu, nullptr, nullptr);
}

// Whether the caller let the call posted last run on any processor.
bool Roams(const MountWorkerBlock& block) {
  const uint32_t call = block.roamingCall.load(std::memory_order_relaxed);
  return call != 0 && call == block.posted.load(std::memory_order_relaxed);
}

// The worker's life: answer calls until the caller goes away (its death kills the worker). The
// calls of a survey follow each other closely, so after each answer a worker on a processor of
// its own looks for the next call for a moment before it sleeps.
[[noreturn]] void Serve(MountWorkerBlock& block) {
  // The last call was let run on any processor: the worker keeps to its caller's again.
  bool roamed = false;
  for (;;) {
    unsigned cpu = 0;
    raw::Sys(SYS_getcpu, &cpu, nullptr, nullptr);
    // A call waiting that the caller let run anywhere is taken where the worker is: the
    // processor it keeps to may be the one that held it off.
    if (block.state.load(std::memory_order_acquire) != kPosted || !Roams(block)) {
      if (roamed)
        cpu = ~0u;
      FollowCaller(block, cpu);
      roamed = false;
    }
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
      last = TakeLooks(block);
    } else if (!ExecutePlainRequest(block.request, block.searches)) {
      if (block.library) {
        ExecuteLibraryRequest(block.request);
      } else {
        block.request.error = ENOSYS;
      }
    }
    roamed = roamed || Roams(block);
    Finish(block, last);
  }
}

}  // namespace

// The start of every worker: it dies with the program, even when the program died before the
// worker could ask for that, and lets go of the program's descriptors, so that a worker left
// waiting on a dead mount holds no pipe or terminal open.
void BeginWorker(MountWorkerBlock& block) {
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

int PlainWorkerMain(void* block) {
  BeginWorker(*static_cast<MountWorkerBlock*>(block));
}

}  // namespace platform::host

// Every call that touches a mount runs in a worker, a small process of its own, and is waited for
// up to a time limit. One worker serves every mount while they answer. A call that does not come
// back in time leaves its mount stuck, and its worker with it: no new call is started on that
// mount until the stuck one returns, and the other mounts go on in a fresh worker, so a dead mount
// holds at most one worker and never holds up the caller for longer than the limit. The wait ends
// early when Ctrl-C is pressed. Workers are processes rather than threads because a call into a
// dead FUSE or network mount can wait in the kernel where no signal reaches it; a thread caught
// there would keep the whole program from ending, while a worker process is simply left behind,
// holding none of the program's files, and goes when its call does.
//
// A request may be posted ahead of the wait for it (the host bridge asks the later drives of a
// survey pass at once when one keeps it waiting), so the limit of each of its parts counts from
// the worker's last progress on it (its posting, or the part before), not from the wait.
//
// A stuck worker is not had back before its call returns, and over a long session shares can die
// and be mounted again many times. So the stuck workers are bounded: once kStuckLimit of them are
// stuck, only the mounts that answered their last call in time are given a worker (the others are
// not ready, without a call), and the remaining workers are theirs.
//
// A plain worker is cheap to start and to ask: it shares the program's memory (clone with
// CLONE_VM, so nothing is copied and no page is faulted in twice), blocks every signal, holds no
// descriptor of the program's, and makes its system calls without the C library, whose state it
// must not touch. The call and its answer lie in a block of memory of the worker's own; a futex
// on the block's state word hands them over. The calls that need a library (the label read from
// a device's superblock, the CD's table of contents) run in a library worker, a forked process
// that makes one call and is let go at the next claim.
//
// Each handoff costs a wake-up of the other side, so the questions a survey asks about one drive
// are answered from one look at its mount (MountLook): the worker takes the parts asked of it in
// order (its root, a listing of the root, its free space, whether its device opens) and marks
// each part done as it goes, so the caller waits for the part it needs, with the time limit, and
// a part that hangs leaves the mount stuck exactly where a call of its own would have. Each side
// wakes the other only when the other sleeps for what has come, and a caller that must sleep for
// a part sleeps for the rest of the look too, a moment longer at most: a look whose parts follow
// each other is then one wake-up each way. One request may hold the looks of several drives that
// a survey pass asks one after the other (MountRequest::then): the worker takes them in order
// without a handoff between them, and marks each look's parts in bits of its own (LookBits). A
// look that waits behind one that hangs is begun anew in another worker by the caller, so that a
// mount is held up only by its own calls; a request that does not come back leaves stuck the
// mount of the first of its looks not taken whole. The worker keeps to the processor its caller
// last posted from: the two take turns, so a wake-up is a task switch there, where waking another
// processor from its sleep takes tens of microseconds on a virtual machine. A call that takes
// longer than a moment lets the worker run on any processor until it next looks for a call, so
// that a busy processor never holds it up.
//
// The pool is in mount_workers.cpp, what runs inside a worker in mount_worker_main.cpp, and the
// block the two share, with its handoff, in internal/mount_worker_block.h.
#pragma once

#include <sched.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <utility>

#include "platform/host/mount_point_open.h"
#include "platform/host/root_listing.h"
#include "platform/host/root_search.h"
#include "platform/machine/pc.h"

namespace platform::host {

// One look at a mount, in the worker's block: the caller names it and reads it, the worker fills
// in the parts asked of it.
struct MountLook {
  enum Part : uint8_t {
    kRoot = 1,       // opening the root for reading
    kListing = 2,    // the names in the root
    kFreeSpace = 4,  // the file system's counts
    kDevice = 8,     // whether the mount's block device opens (after the root opened)
  };
  static constexpr uint8_t kEveryPart = kRoot | kListing | kFreeSpace | kDevice;
  uint32_t serial = 0;  // written by the caller: tells one look from the next in the same place
  int rootError = 0;    // errno values; 0 on success
  int freeSpaceError = 0;
  struct statvfs stats {};
  bool deviceOpens = false;
  RootListing listing;
  // What a look that follows another in one request (MountRequest::then) is of, written by the
  // caller as the request's own fields are for its first look. Last, so that the parts of a look
  // that every look writes share their pages.
  struct Asked {
    uint8_t parts[4] = {};  // the parts to take, in order; 0 ends them
    MountIdentity mount;
    char device[256] = {};
    char path[kMaxMountPointBytes] = {};
  };
  Asked asked;
};

inline constexpr int kLooksPerWorker = 4;

// The bits of the done word that mark the MountLook `parts` of the look in slot `look`: each look
// of a request has bits of its own, so that the caller waits for the look it needs.
constexpr uint32_t LookBits(int look, uint32_t parts) {
  return parts << (4 * look);
}
static_assert(4 * kLooksPerWorker <= 31, "the looks' bits leave the done word's last bit free");

// What a worker is asked to do and what it answers, in fixed buffers so that a call allocates
// nothing; it lies in the worker's block, where the caller fills it and the worker answers it.
struct MountRequest {
  enum Op {
    kBeginSearch,
    kNextMatch,
    kLook,         // parts of a MountLook
    kDeviceLabel,  // the label in the device's superblock
    kCdAudioLength,
  };
  // The small fields first, so that a call and its answer touch few of the request's pages.
  Op op = kLook;
  MountIdentity mount;  // the mount that `path` must still lead to
  uint16_t attributes = 0;
  int search = 0;         // which of the worker's searches
  int look = 0;           // which of the worker's looks
  uint8_t parts[4] = {};  // the MountLook parts to take, in order; 0 ends them
  // The looks taken after the first one, in order, each as its slot's Asked says: the looks of a
  // survey pass that follow each other are taken without a handoff between them.
  uint8_t then[kLooksPerWorker - 1] = {};
  uint8_t thenCount = 0;
  char name[13] = {};  // the name part of a search pattern
  // Answers.
  int error = 0;  // errno value; 0 on success
  FindRecord record{};
  int64_t modified = 0;  // of the file found
  uint32_t milliseconds = 0;
  char label[64] = {};
  char device[256] = {};                // the block device whose superblock holds the label
  char path[kMaxMountPointBytes] = {};  // the mount point, or the device

  // Whether the call needs a library worker.
  static bool NeedsLibrary(Op op) { return op == kDeviceLabel || op == kCdAudioLength; }
};

struct MountWorkerBlock;

inline constexpr int kSearchesPerWorker = 4;

// The caller's side of one worker.
struct MountWorker {
  int key = -1;  // the mount of the call it runs or ran last
  pid_t pid = -1;
  bool library = false;  // a forked worker that may call libraries
  bool busy = false;     // a call has not come back: the mount is stuck
  // The call, in the worker's block: filled in by the caller once the worker is claimed and
  // answered in place by Run (a late answer lands there too, where no other call looks).
  MountRequest* request = nullptr;
  MountLook* looks = nullptr;  // the kLooksPerWorker looks in the worker's block
  // Which search each of the worker's search slots holds; 0: none.
  std::array<uint32_t, kSearchesPerWorker> searchSerial{};
  MountWorkerBlock* block = nullptr;
  void* memory = nullptr;  // the mapping that holds the block (and a plain worker's stack)
  size_t memoryBytes = 0;
  // The looks of the kLook request posted last, in the order they are taken: their slots and
  // the mounts they are of (the first one's is `key`). A call that does not come back leaves
  // stuck the mount of the first of them not yet taken whole.
  std::array<uint8_t, kLooksPerWorker> lookSlots{};
  std::array<uint8_t, kLooksPerWorker> lookParts{};
  std::array<int, kLooksPerWorker> lookKeys{};
  int lookCount = 0;
  // Whether the request posted last holds the look in `slot`, and the worker has not answered
  // the whole of it.
  bool Holds(int slot) const;
};

class MountWorkers {
 public:
  explicit MountWorkers(unsigned timeoutMs);
  ~MountWorkers();
  MountWorkers(const MountWorkers&) = delete;
  MountWorkers& operator=(const MountWorkers&) = delete;

  unsigned TimeoutMs() const { return timeoutMs_; }

  enum Kind { kPlain, kLibrary };
  // An idle worker for a call on mount `key`, whose request the caller fills before Run; null
  // while the mount is stuck (or every worker is held by a stuck mount, or none can be started).
  // A call that NeedsLibrary is made in a kLibrary worker, which is started for it.
  MountWorker* Claim(int key, Kind kind = kPlain);
  // Worker `index` for a call on mount `key`, when it is idle and the mount is not stuck: a search
  // goes on in the worker that began it.
  MountWorker* ClaimWorker(int index, int key);
  int IndexOf(const MountWorker& worker) const {
    return static_cast<int>(&worker - workers_.data());
  }
  // Runs the worker's request. True when it finished within the time limit; false when the limit
  // passed or Ctrl-C was pressed first, which leaves the mount stuck until the call returns, or
  // when the worker is gone.
  bool Run(MountWorker& worker) { return Post(worker), Await(worker, kWholeRequest); }
  // Hands the worker its request.
  void Post(MountWorker& worker);
  // Waits for the MountLook `parts` of a posted kLook request (kWholeRequest: all of any request),
  // as Run does. The worker stays busy until its whole request is done.
  bool Await(MountWorker& worker, uint32_t parts);
  static constexpr uint32_t kWholeRequest = 1u << 31;
  // Whether the `parts` of the worker's posted request (kWholeRequest: all of it) are done
  // within `nanoseconds`; nothing is marked when they are not, and Await may go on waiting.
  bool AnsweredWithin(MountWorker& worker, uint32_t parts, long long nanoseconds);
  // Whether mount `key` has a call that has not come back.
  bool Stuck(int key);
  // How many workers hold a call that has not come back.
  int StuckCount();
  // Starts the first worker ahead of the first call, so that its start overlaps the caller's work.
  void StartAhead();
  // Ends every worker, as the pool does when it goes: the idle ones are reaped, and those whose
  // call has not come back are left to the next reaping.
  void EndWorkers();
  // How many worker processes exist.
  int WorkerCount() const;
  // The errno of the last worker that could not be started since this was last asked; 0: none
  // failed. A claim that finds no worker to start tries again next time.
  int TakeStartError() { return std::exchange(startError_, 0); }

  static constexpr size_t kWorkers = 32;
  static constexpr int kStuckLimit = 24;

  // Whether a call on mount `key` may start: it is not stuck, and it answered its last call or
  // fewer than kStuckLimit workers are stuck. A claim asks it of its own mount; a request of
  // looks asks it of the mount of every look after its first.
  bool MayStart(int key);

 private:
  // Takes in the answer of a call that came back after its time limit, or lets a worker that
  // died go.
  void Collect(MountWorker& worker);
  // Notes whether mount `key` answered its last call in time.
  void NoteAnswered(int key, bool answered);
  // The mount a busy worker is at: that of the first look of its request not taken whole, or
  // its key for any other request.
  static int KeyAt(const MountWorker& worker);
  // A request of looks that did not come back in time holds its worker at the first look not
  // taken whole: that look's mount is the one stuck, and the worker's key from now on.
  void NoteStuckLook(MountWorker& worker);
  bool Start(MountWorker& worker, Kind kind);
  void Stop(MountWorker& worker);
  // Reaps stopped workers that have ended and gives back their memory: those of every pool of
  // this process, so that a worker whose call outlived its pool is reaped all the same.
  static void ReapLeftovers();
  // Lets go of library workers that have answered.
  void StopIdleLibraryWorkers();
  // In a forked copy of the program, drops the parent's workers.
  void ForgetOthersWorkers();
  // A worker keeps to its caller's processor, and there it waits behind whatever else runs on
  // it: one whose call takes longer than a moment is let run on any processor the program may
  // use, until its next call.
  void LetRoam(MountWorker& worker);

  unsigned timeoutMs_;
  unsigned generation_;  // of the process the workers belong to
  cpu_set_t allowed_{};  // the processors the program may run on
  std::array<MountWorker, kWorkers> workers_{};
  // The mounts whose last call answered in time, the oldest replaced first; kNoMount: none.
  static constexpr int kNoMount = -1;
  std::array<int, kWorkers> answered_;
  size_t nextAnswered_ = 0;
  int startError_ = 0;
};

}  // namespace platform::host

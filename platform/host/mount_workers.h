// Every call that touches a mount runs on that mount's worker thread and is waited for up to a
// time limit. A call that does not come back in time leaves its mount stuck: no new call is
// started on it until the stuck one returns, so a dead mount holds at most one thread and never
// holds up the caller for longer than the limit. The wait ends early when Ctrl-C is pressed.
#pragma once

#include <sys/statvfs.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/host/root_search.h"
#include "platform/pc.h"

namespace platform::host {

// What a worker is asked to do and what it answers, in fixed buffers so that a call allocates
// nothing. Only the worker touches it while a call runs.
struct MountRequest {
  enum Op { kFreeSpace, kBeginSearch, kNextMatch, kProbeRoot, kDeviceLabel, kCdAudioLength };
  Op op = kFreeSpace;
  char path[4096] = {};  // the mount point, or the device
  char name[13] = {};    // the name part of a search pattern
  uint16_t attributes = 0;
  int search = 0;  // which of the worker's searches
  // Answers.
  int error = 0;  // errno value; 0 on success
  struct statvfs stats {};
  FindRecord record{};
  char label[64] = {};
  uint32_t milliseconds = 0;
};

inline constexpr int kSearchesPerWorker = 4;

struct MountWorker {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  int key = -1;  // the mount it serves; -1: none, free once idle
  bool pending = false;
  bool busy = false;  // a call is running; after the time limit: the mount is stuck
  bool stop = false;
  MountRequest request;
  std::array<RootSearch, kSearchesPerWorker> searches{};
  std::thread thread;
  ~MountWorker();
};

class MountWorkers {
 public:
  explicit MountWorkers(unsigned timeoutMs);
  ~MountWorkers();
  MountWorkers(const MountWorkers&) = delete;
  MountWorkers& operator=(const MountWorkers&) = delete;

  unsigned TimeoutMs() const { return timeoutMs_; }

  // The idle worker of mount `key`, whose request the caller fills before Run; null while the
  // mount is stuck (or every worker is held by a stuck mount).
  MountWorker* Claim(int key);
  // Runs the worker's request. True when it finished within the time limit; false when the limit
  // passed or Ctrl-C was pressed first, which leaves the mount stuck until the call returns.
  bool Run(MountWorker& worker);
  // Whether mount `key` has a call that has not come back.
  bool Stuck(int key);
  // Lets the worker of a mount that is gone serve another one once it is idle.
  void Release(int key);
  // For tests: how many worker threads exist.
  int ThreadCount();

 private:
  static constexpr size_t kWorkers = 32;
  unsigned timeoutMs_;
  std::mutex poolMutex_;
  std::array<std::shared_ptr<MountWorker>, kWorkers> workers_{};
};

// Carries out one request in the calling thread (what a worker does).
void ExecuteMountRequest(MountRequest& request,
                         std::array<RootSearch, kSearchesPerWorker>& searches);

}  // namespace platform::host

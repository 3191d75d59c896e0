#include "platform/host/mount_workers.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/break_signal.h"
#include "platform/host/cd_audio.h"
#include "platform/host/volume_label.h"

namespace platform::host {
namespace {

void Serve(std::shared_ptr<MountWorker> self) {
  MountWorker& worker = *self;
  std::unique_lock<std::mutex> lock(worker.mutex);
  for (;;) {
    worker.wake.wait(lock, [&] { return worker.pending || worker.stop; });
    if (worker.pending) {
      worker.pending = false;
      lock.unlock();
      ExecuteMountRequest(worker.request, worker.searches);
      lock.lock();
      worker.busy = false;
      worker.finished.notify_all();
    }
    if (worker.stop && !worker.pending)
      return;
  }
}

}  // namespace

MountWorker::~MountWorker() {
  for (RootSearch& search : searches) EndRootSearch(search);
  if (thread.joinable())
    thread.detach();
}

void ExecuteMountRequest(MountRequest& request,
                         std::array<RootSearch, kSearchesPerWorker>& searches) {
  request.error = 0;
  switch (request.op) {
    case MountRequest::kFreeSpace:
      if (::statvfs(request.path, &request.stats) != 0)
        request.error = errno;
      break;
    case MountRequest::kBeginSearch: {
      RootSearch& search = searches[request.search];
      request.error = BeginRootSearch(request.path, request.name, request.attributes, search);
      if (request.error == 0)
        request.error = NextRootMatch(search, request.record);
      break;
    }
    case MountRequest::kNextMatch:
      request.error = NextRootMatch(searches[request.search], request.record);
      break;
    case MountRequest::kProbeRoot:
      request.error = ProbeRoot(request.path);
      break;
    case MountRequest::kDeviceLabel: {
      const std::string label = LabelFromDevice(request.path);
      std::snprintf(request.label, sizeof request.label, "%s", label.c_str());
      break;
    }
    case MountRequest::kCdAudioLength:
      request.milliseconds = ReadCdAudioLengthMs(request.path);
      break;
  }
}

MountWorkers::MountWorkers(unsigned timeoutMs) : timeoutMs_(timeoutMs) {}

MountWorkers::~MountWorkers() {
  for (std::shared_ptr<MountWorker>& worker : workers_) {
    if (!worker)
      continue;
    bool join = false;
    {
      std::lock_guard<std::mutex> lock(worker->mutex);
      worker->stop = true;
      join = !worker->busy;
      worker->wake.notify_all();
    }
    // A stuck worker keeps its own reference and ends when its call returns.
    if (join && worker->thread.joinable())
      worker->thread.join();
    worker.reset();
  }
}

MountWorker* MountWorkers::Claim(int key) {
  std::lock_guard<std::mutex> pool(poolMutex_);
  std::shared_ptr<MountWorker>* free = nullptr;
  for (std::shared_ptr<MountWorker>& worker : workers_) {
    if (!worker) {
      if (free == nullptr)
        free = &worker;
      continue;
    }
    std::lock_guard<std::mutex> lock(worker->mutex);
    if (worker->key == key)
      return worker->busy ? nullptr : worker.get();
    if (worker->key < 0 && !worker->busy && free == nullptr)
      free = &worker;
  }
  if (free == nullptr)
    return nullptr;
  if (!*free) {
    auto worker = std::make_shared<MountWorker>();
    // Workers take no signals: Ctrl-C must reach the thread that waits and polls for it.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    worker->thread = std::thread(Serve, worker);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    *free = std::move(worker);
  }
  MountWorker& worker = **free;
  std::lock_guard<std::mutex> lock(worker.mutex);
  for (RootSearch& search : worker.searches) EndRootSearch(search);
  worker.key = key;
  return &worker;
}

bool MountWorkers::Run(MountWorker& worker) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
  std::unique_lock<std::mutex> lock(worker.mutex);
  worker.busy = true;
  worker.pending = true;
  worker.wake.notify_one();
  while (worker.busy) {
    const auto now = Clock::now();
    if (now >= deadline || BreakRequested())
      return false;
    const auto slice = std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(20));
    worker.finished.wait_for(lock, slice);
  }
  return true;
}

bool MountWorkers::Stuck(int key) {
  std::lock_guard<std::mutex> pool(poolMutex_);
  for (std::shared_ptr<MountWorker>& worker : workers_) {
    if (!worker)
      continue;
    std::lock_guard<std::mutex> lock(worker->mutex);
    if (worker->key == key)
      return worker->busy;
  }
  return false;
}

void MountWorkers::Release(int key) {
  std::lock_guard<std::mutex> pool(poolMutex_);
  for (std::shared_ptr<MountWorker>& worker : workers_) {
    if (!worker)
      continue;
    std::lock_guard<std::mutex> lock(worker->mutex);
    if (worker->key != key)
      continue;
    // A stuck worker is free again once its call returns.
    if (!worker->busy) {
      for (RootSearch& search : worker->searches) EndRootSearch(search);
    }
    worker->key = -1;
  }
}

int MountWorkers::ThreadCount() {
  std::lock_guard<std::mutex> pool(poolMutex_);
  int count = 0;
  for (std::shared_ptr<MountWorker>& worker : workers_) count += worker ? 1 : 0;
  return count;
}

}  // namespace platform::host

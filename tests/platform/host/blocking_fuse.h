// A FUSE file system whose calls never come back: it answers the kernel's handshake and then
// holds every request it gets, counting them. Spoken straight over /dev/fuse, so it needs no
// library. Stands for a network share whose server has gone away (and, once released, one that
// came back answering every call with an I/O error).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hosttest {

class BlockingFuse {
 public:
  BlockingFuse() = default;
  ~BlockingFuse();
  BlockingFuse(const BlockingFuse&) = delete;
  BlockingFuse& operator=(const BlockingFuse&) = delete;

  // Mounts it on `folder` (which must exist); throws hosttest::Skip when FUSE is not available.
  void Mount(const std::string& folder);
  // Requests received after the handshake.
  int Requests() const { return requests_.load(); }
  // Answers the held requests, and every later one, with EIO.
  void Release();

 private:
  void Serve();
  void Fail(uint64_t unique);

  int fd_ = -1;
  int stop_[2] = {-1, -1};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  bool released_ = false;
  std::vector<uint64_t> held_;
  std::thread thread_;
};

}  // namespace hosttest

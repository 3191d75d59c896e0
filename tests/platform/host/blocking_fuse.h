// A FUSE file system whose calls never come back: it answers the kernel's handshake and then
// holds every request it gets, counting them. Spoken straight over /dev/fuse, so it needs no
// library. Stands for a network share whose server has gone away.
#pragma once

#include <atomic>
#include <string>
#include <thread>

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

 private:
  void Serve();

  int fd_ = -1;
  int stop_[2] = {-1, -1};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace hosttest

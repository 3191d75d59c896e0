// A FUSE file system whose calls never come back: it answers the kernel's handshake and then
// holds every request it gets, counting them. Spoken straight over /dev/fuse, so it needs no
// library. Stands for a network share whose server has gone away (and, once released, one that
// came back answering every call with an I/O error). Given a file first, it serves that one file
// from memory (the backing file of a loop device, say) until it is told to hold.
#pragma once

#include <linux/fuse.h>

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

  // Before Mount: serve `bytes` as the file `name` in the root, read and written in memory and
  // opened for direct I/O (no page cache), until Hold.
  void ServeFile(const std::string& name, std::vector<char> bytes);
  // Mounts it on `folder` (which must exist); throws hosttest::Skip when FUSE is not available.
  void Mount(const std::string& folder);
  // From now on holds every request.
  void Hold();
  // Requests received after the handshake.
  int Requests() const { return requests_.load(); }
  // Answers the held requests, and every later one, with EIO.
  void Release();

 private:
  void Serve();
  void Fail(uint64_t unique);
  // Answers a request of the served file; false for one it does not know.
  bool Answer(const fuse_in_header& in, const char* body);
  void Reply(uint64_t unique, int error, const void* body = nullptr, size_t length = 0);

  int fd_ = -1;
  int stop_[2] = {-1, -1};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  bool released_ = false;
  bool holding_ = true;
  std::string fileName_;
  std::vector<char> file_;
  std::vector<uint64_t> held_;
  std::thread thread_;
};

}  // namespace hosttest

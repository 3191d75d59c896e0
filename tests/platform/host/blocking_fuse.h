// A FUSE file system whose calls never come back: it answers the kernel's handshake and then
// holds every request it gets, counting them. Spoken straight over /dev/fuse, so it needs no
// library. Stands for a network share whose server has gone away (and, once released, one that
// came back answering every call with an I/O error).
//
// Given a fault, it is a small file system instead (a root holding STACVOL.000 of 4096 bytes, on
// 1000 blocks of 4096 bytes with 500 free) that holds, fails with an errno value or answers late
// only the requests of one kind: a share or a drive that dies, or is slow, at one kind of call.
// Given a file of its own, it serves that file from memory, read and written (the backing file of a
// loop device, say), and answers every request until it is told to hold.
#pragma once

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hosttest {

// Which requests go wrong, and how.
struct FuseFault {
  uint32_t opcode = 0;  // FUSE_STATFS, FUSE_READDIR, ...; 0: every request
  int error = 0;        // errno value they are answered with; 0: they are held
  int delayMs = 0;      // else they are answered as ever, this long after they came
};

class BlockingFuse {
 public:
  BlockingFuse() = default;
  explicit BlockingFuse(FuseFault fault) : fault_(fault) {}
  ~BlockingFuse();
  BlockingFuse(const BlockingFuse&) = delete;
  BlockingFuse& operator=(const BlockingFuse&) = delete;

  // Before Mount: the file of the root is `name` holding `bytes`, opened for direct I/O (no page
  // cache), and every request is answered until Hold.
  void ServeFile(const std::string& name, std::vector<char> bytes);
  // From now on holds every request.
  void Hold();
  // Mounts it on `folder` (which must exist) with `source` as the mount's source; throws
  // hosttest::Skip when FUSE is not available.
  void Mount(const std::string& folder, const std::string& source = "hangfs");
  // Requests received after the handshake (with a fault: the requests that went wrong).
  int Requests() const { return requests_.load(); }
  // Answers the held requests, and every later one, with EIO.
  void Release();
  // Answers the held requests with EIO and goes on holding the later ones: the callers of
  // before are let go.
  void FailHeld();

 private:
  void Serve();
  void Fail(uint64_t unique, int error = EIO);
  // Answers a request of the small file system.
  void Answer(uint32_t opcode, uint64_t unique, uint64_t node, const char* body);
  void Reply(uint64_t unique, int error, const void* body, size_t size);

  FuseFault fault_{};
  bool served_ = false;  // the file is one given by ServeFile
  std::string fileName_ = "STACVOL.000";
  std::vector<char> file_ = std::vector<char>(4096);
  int fd_ = -1;
  int stop_[2] = {-1, -1};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  bool released_ = false;
  std::vector<uint64_t> held_;
  struct Delayed {
    std::chrono::steady_clock::time_point due;
    uint32_t opcode;
    uint64_t unique;
    uint64_t node;
    std::vector<char> body;
  };
  std::vector<Delayed> delayed_;  // in the order they came, and so of their due times
  std::thread thread_;
};

}  // namespace hosttest

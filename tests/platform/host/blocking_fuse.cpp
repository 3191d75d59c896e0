#include "tests/platform/host/blocking_fuse.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tests/platform/host/private_mounts.h"

namespace hosttest {

BlockingFuse::~BlockingFuse() {
  if (stop_[1] >= 0 && ::write(stop_[1], "x", 1) < 0) {
  }
  if (thread_.joinable())
    thread_.join();
  // Closing the device ends the connection: held calls come back with an error.
  if (fd_ >= 0)
    ::close(fd_);
  for (int fd : stop_) {
    if (fd >= 0)
      ::close(fd);
  }
}

void BlockingFuse::Mount(const std::string& folder) {
  fd_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fd_ < 0)
    throw Skip{std::string("FUSE is not available: /dev/fuse: ") + std::strerror(errno)};
  const std::string options =
      "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=0,group_id=0,allow_other";
  if (::mount("hangfs", folder.c_str(), "fuse.hangfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
    throw Skip{std::string("cannot mount a FUSE file system: ") + std::strerror(errno)};
  if (::pipe2(stop_, O_CLOEXEC) != 0)
    throw Skip{"no pipe"};
  thread_ = std::thread(&BlockingFuse::Serve, this);
}

void BlockingFuse::Serve() {
  std::vector<char> buffer(FUSE_MIN_READ_BUFFER + 1024 * 1024);
  for (;;) {
    pollfd wanted[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (::poll(wanted, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    if (wanted[1].revents != 0 || (wanted[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
      return;
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT))
      continue;
    if (got < static_cast<ssize_t>(sizeof(fuse_in_header)))
      return;
    fuse_in_header in;
    std::memcpy(&in, buffer.data(), sizeof in);
    if (in.opcode == FUSE_INIT) {
      fuse_init_in init;
      std::memcpy(&init, buffer.data() + sizeof in, sizeof init);
      struct {
        fuse_out_header header;
        fuse_init_out init;
      } reply{};
      reply.header.len = sizeof reply;
      reply.header.unique = in.unique;
      reply.init.major = FUSE_KERNEL_VERSION;
      reply.init.minor =
          init.minor < FUSE_KERNEL_MINOR_VERSION ? init.minor : FUSE_KERNEL_MINOR_VERSION;
      reply.init.max_readahead = init.max_readahead;
      reply.init.max_write = 4096;
      reply.init.max_background = 16;
      reply.init.congestion_threshold = 12;
      if (::write(fd_, &reply, sizeof reply) < 0) {
      }
      continue;
    }
    if (in.opcode == FUSE_INTERRUPT || in.opcode == FUSE_FORGET || in.opcode == FUSE_BATCH_FORGET)
      continue;
    ++requests_;
    std::lock_guard<std::mutex> lock(mutex_);
    if (released_)
      Fail(in.unique);
    else
      held_.push_back(in.unique);  // and not answered
  }
}

void BlockingFuse::Fail(uint64_t unique) {
  fuse_out_header reply{};
  reply.len = sizeof reply;
  reply.error = -EIO;
  reply.unique = unique;
  if (::write(fd_, &reply, sizeof reply) < 0) {
  }
}

void BlockingFuse::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  released_ = true;
  for (uint64_t unique : held_) Fail(unique);
  held_.clear();
}

}  // namespace hosttest

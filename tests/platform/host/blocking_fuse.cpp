#include "tests/platform/host/blocking_fuse.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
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

void BlockingFuse::ServeFile(const std::string& name, std::vector<char> bytes) {
  fileName_ = name;
  file_ = std::move(bytes);
  holding_ = false;
}

void BlockingFuse::Hold() {
  std::lock_guard<std::mutex> lock(mutex_);
  holding_ = true;
}

void BlockingFuse::Reply(uint64_t unique, int error, const void* body, size_t length) {
  fuse_out_header header{};
  header.len = static_cast<uint32_t>(sizeof header + (error == 0 ? length : 0));
  header.error = -error;
  header.unique = unique;
  iovec parts[2] = {{&header, sizeof header}, {const_cast<void*>(body), length}};
  if (::writev(fd_, parts, error == 0 && length > 0 ? 2 : 1) < 0) {
  }
}

namespace {

constexpr uint64_t kFileNode = 2;

fuse_attr AttributesOf(uint64_t node, size_t size) {
  fuse_attr attr{};
  attr.ino = node;
  attr.mode = node == FUSE_ROOT_ID ? S_IFDIR | 0755 : S_IFREG | 0600;
  attr.nlink = node == FUSE_ROOT_ID ? 2 : 1;
  attr.size = node == FUSE_ROOT_ID ? 0 : size;
  attr.blocks = (attr.size + 511) / 512;
  attr.blksize = 4096;
  return attr;
}

}  // namespace

bool BlockingFuse::Answer(const fuse_in_header& in, const char* body) {
  switch (in.opcode) {
    case FUSE_LOOKUP: {
      if (in.nodeid != FUSE_ROOT_ID || fileName_ != body) {
        Reply(in.unique, ENOENT);
        return true;
      }
      fuse_entry_out entry{};
      entry.nodeid = kFileNode;
      entry.entry_valid = entry.attr_valid = 3600;
      entry.attr = AttributesOf(kFileNode, file_.size());
      Reply(in.unique, 0, &entry, sizeof entry);
      return true;
    }
    case FUSE_GETATTR: {
      fuse_attr_out out{};
      out.attr_valid = 3600;
      out.attr = AttributesOf(in.nodeid, file_.size());
      Reply(in.unique, 0, &out, sizeof out);
      return true;
    }
    case FUSE_OPEN: {
      fuse_open_out out{};
      out.open_flags = FOPEN_DIRECT_IO;
      Reply(in.unique, 0, &out, sizeof out);
      return true;
    }
    case FUSE_READ: {
      fuse_read_in read;
      std::memcpy(&read, body, sizeof read);
      const size_t begin = std::min<size_t>(read.offset, file_.size());
      const size_t end = std::min<size_t>(begin + read.size, file_.size());
      Reply(in.unique, 0, file_.data() + begin, end - begin);
      return true;
    }
    case FUSE_WRITE: {
      fuse_write_in write;
      std::memcpy(&write, body, sizeof write);
      if (write.offset + write.size > file_.size()) {
        Reply(in.unique, ENOSPC);
        return true;
      }
      std::memcpy(file_.data() + write.offset, body + sizeof write, write.size);
      fuse_write_out out{};
      out.size = write.size;
      Reply(in.unique, 0, &out, sizeof out);
      return true;
    }
    case FUSE_FLUSH:
    case FUSE_RELEASE:
    case FUSE_FSYNC:
      Reply(in.unique, 0);
      return true;
    default:
      return false;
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
    std::lock_guard<std::mutex> lock(mutex_);
    if (!holding_) {
      if (!Answer(in, buffer.data() + sizeof in))
        Reply(in.unique, ENOSYS);
      continue;
    }
    ++requests_;
    if (released_)
      Fail(in.unique);
    else
      held_.push_back(in.unique);  // and not answered
  }
}

void BlockingFuse::Fail(uint64_t unique) {
  Reply(unique, EIO);
}

void BlockingFuse::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  released_ = true;
  for (uint64_t unique : held_) Fail(unique);
  held_.clear();
}

}  // namespace hosttest

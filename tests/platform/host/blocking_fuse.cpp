/*
 * Speaks the kernel's FUSE protocol directly over /dev/fuse to provide a small file system whose
 * requests can be held, delayed, failed or answered from one file in memory. Mount starts a thread
 * that runs Serve, which reads each request and, going by fault_, either passes it to Answer or
 * puts it aside in held_ or delayed_. Hold, FailHeld and Release steer that thread from outside,
 * under mutex_. ServeFile takes no lock, so it belongs before Mount.
 */
#include "tests/platform/host/blocking_fuse.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "tests/platform/host/private_mounts.h"

namespace hosttest {

BlockingFuse::~BlockingFuse() {
  // The byte is never read, so the pipe stays readable and Serve sees it at its next poll,
  // whatever it is doing now.
  if (stop_[1] >= 0 && ::write(stop_[1], "x", 1) < 0) {
  }
  // Serve uses the device and the pipe, so it must have ended before they are closed; a closed
  // descriptor's number could be given to another file.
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

void BlockingFuse::Mount(const std::string& folder, const std::string& source) {
  // Not blocking: a call the poll saw can be taken back before it is read (its caller killed),
  // and a read that then waited would never see the stop pipe.
  fd_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0)
    throw Skip{std::string("FUSE is not available: /dev/fuse: ") + std::strerror(errno)};
  // The rootmode is octal and marks the root as a directory. With allow_other, users besides the
  // mounting one may reach the file system.
  const std::string options =
      "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=0,group_id=0,allow_other";
  if (::mount(source.c_str(), folder.c_str(), "fuse.hangfs", MS_NOSUID | MS_NODEV,
              options.c_str()) != 0)
    throw Skip{std::string("cannot mount a FUSE file system: ") + std::strerror(errno)};
  // The pipe must exist before the thread starts, because Serve polls its reading end. Mounting
  // does not wait for the kernel's FUSE_INIT, so that can be answered once the thread runs.
  if (::pipe2(stop_, O_CLOEXEC) != 0)
    throw Skip{"no pipe"};
  thread_ = std::thread(&BlockingFuse::Serve, this);
}

void BlockingFuse::Serve() {
  // The kernel rejects a read whose buffer could not take the largest request. The extra mebibyte
  // is far more than the 4096 bytes of max_write agreed below.
  std::vector<char> buffer(FUSE_MIN_READ_BUFFER + 1024 * 1024);
  for (;;) {
    int waitMs = -1;
    {
      // The lock is dropped before the poll; otherwise Hold, FailHeld and Release would have to
      // wait until it returned.
      std::lock_guard<std::mutex> lock(mutex_);
      const auto now = std::chrono::steady_clock::now();
      // Only the front is examined, which relies on requests being queued in the order they fall
      // due.
      while (!delayed_.empty() && delayed_.front().due <= now) {
        const Delayed& due = delayed_.front();
        // The entry is answered before it is erased, since due refers into the vector.
        Answer(due.opcode, due.unique, due.node, due.body.data());
        delayed_.erase(delayed_.begin());
      }
      if (!delayed_.empty()) {
        // Rounded up: with 0.4 ms left, rounding down would give a wait of 0 and the loop would
        // spin until the time came.
        waitMs = static_cast<int>(
            std::chrono::ceil<std::chrono::milliseconds>(delayed_.front().due - now).count());
      }
    }
    pollfd wanted[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    const int ready = ::poll(wanted, 2, waitMs);
    if (ready < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    // The wait ran out, so a delayed request is due and is answered at the top of the loop.
    if (ready == 0)
      continue;
    if (wanted[1].revents != 0 || (wanted[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
      return;
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    // The request was taken back before or during the read, or a signal came in between. None of
    // these ends the connection.
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT))
      continue;
    // Also catches the remaining read errors, such as ENODEV after an unmount. The cast keeps the
    // comparison signed, so that -1 counts as too short.
    if (got < static_cast<ssize_t>(sizeof(fuse_in_header)))
      return;
    fuse_in_header in;
    std::memcpy(&in, buffer.data(), sizeof in);
    // Answered ahead of any fault, because the kernel sends no other requests until the versions
    // are agreed. The reply names the lower of the two minor versions.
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
    // The kernel expects no reply to a forget. An interrupt is passed over, so a request already
    // held stays held when its caller gets a signal.
    if (in.opcode == FUSE_INTERRUPT || in.opcode == FUSE_FORGET || in.opcode == FUSE_BATCH_FORGET)
      continue;
    std::lock_guard<std::mutex> lock(mutex_);
    // Opcode 0 stands for every request; any other value picks out one kind, and the rest are
    // answered normally without being counted.
    const bool faulty = fault_.opcode == 0 || fault_.opcode == in.opcode;
    if (!faulty) {
      Answer(in.opcode, in.unique, in.nodeid, buffer.data() + sizeof in);
      continue;
    }
    ++requests_;
    // The order decides: after Release nothing is put aside any more, and a delay wins over an
    // error, so a delayed request is answered normally, only late.
    if (released_) {
      Fail(in.unique);
    } else if (fault_.delayMs > 0) {
      char* body = buffer.data() + sizeof in;
      // The body is copied because the next read reuses the buffer.
      delayed_.push_back(
          {std::chrono::steady_clock::now() + std::chrono::milliseconds(fault_.delayMs), in.opcode,
           in.unique, in.nodeid, std::vector<char>(body, buffer.data() + got)});
    } else if (fault_.error != 0) {
      Fail(in.unique, fault_.error);
    } else {
      held_.push_back(in.unique);  // and not answered
    }
  }
}

// Callers pass a positive errno, and the protocol wants it negated. Header and body are joined
// first because the kernel takes each write as one complete reply.
void BlockingFuse::Reply(uint64_t unique, int error, const void* body, size_t size) {
  std::vector<char> reply(sizeof(fuse_out_header) + size);
  fuse_out_header header{};
  header.len = static_cast<uint32_t>(reply.size());
  header.error = -error;
  header.unique = unique;
  std::memcpy(reply.data(), &header, sizeof header);
  if (size > 0)
    std::memcpy(reply.data() + sizeof header, body, size);
  if (::write(fd_, reply.data(), reply.size()) < 0) {
  }
}

void BlockingFuse::Fail(uint64_t unique, int error) {
  Reply(unique, error, nullptr, 0);
}

namespace {

constexpr uint64_t kFileNode = 2;
// An opcode the kernel never sends: a fault that matches no request.
constexpr uint32_t kNoOpcode = 0xFFFFFFFF;

fuse_attr AttributesOf(uint64_t node, size_t fileSize) {
  fuse_attr attr{};
  attr.ino = node;
  attr.mode = node == FUSE_ROOT_ID ? (S_IFDIR | 0755) : (S_IFREG | 0644);
  attr.nlink = node == FUSE_ROOT_ID ? 2 : 1;
  attr.size = node == FUSE_ROOT_ID ? 0 : fileSize;
  // Counted in units of 512 bytes, rounded up: 4097 bytes make 9 blocks.
  attr.blocks = (attr.size + 511) / 512;
  attr.blksize = 4096;
  return attr;
}

}  // namespace

// Nothing is cached by the kernel (every validity is 0), so each call of the program reaches the
// file system.
void BlockingFuse::Answer(uint32_t opcode, uint64_t unique, uint64_t node, const char* body) {
  switch (opcode) {
    case FUSE_GETATTR: {
      fuse_attr_out out{};
      out.attr = AttributesOf(node, file_.size());
      return Reply(unique, 0, &out, sizeof out);
    }
    case FUSE_LOOKUP: {
      if (node != FUSE_ROOT_ID || fileName_ != body)
        return Fail(unique, ENOENT);
      fuse_entry_out out{};
      out.nodeid = kFileNode;
      out.attr = AttributesOf(kFileNode, file_.size());
      return Reply(unique, 0, &out, sizeof out);
    }
    case FUSE_OPEN:
    case FUSE_OPENDIR: {
      fuse_open_out out{};
      out.fh = 1;
      // With direct I/O, reads of a served file go past the page cache and arrive here with the
      // caller's own offset and size.
      out.open_flags = opcode == FUSE_OPEN && served_ ? FOPEN_DIRECT_IO : 0;
      return Reply(unique, 0, &out, sizeof out);
    }
    case FUSE_READ: {
      fuse_read_in in;
      std::memcpy(&in, body, sizeof in);
      // Both ends are limited to the file: in one of 10 bytes, a read of 4096 at 8 returns 2
      // bytes, and one at 20 returns none, which means end of file.
      const size_t begin = std::min<size_t>(in.offset, file_.size());
      const size_t end = std::min<size_t>(begin + in.size, file_.size());
      return Reply(unique, 0, file_.data() + begin, end - begin);
    }
    case FUSE_WRITE: {
      fuse_write_in in;
      std::memcpy(&in, body, sizeof in);
      // The file keeps the size ServeFile gave it: a write reaching past the end fails as a whole
      // and changes nothing.
      if (in.offset + in.size > file_.size())
        return Fail(unique, ENOSPC);
      std::memcpy(file_.data() + in.offset, body + sizeof in, in.size);
      fuse_write_out out{};
      out.size = in.size;
      return Reply(unique, 0, &out, sizeof out);
    }
    case FUSE_READDIR: {
      fuse_read_in in;
      std::memcpy(&in, body, sizeof in);
      const char* names[] = {".", "..", fileName_.c_str()};
      const uint64_t nodes[] = {FUSE_ROOT_ID, FUSE_ROOT_ID, kFileNode};
      std::vector<char> out;
      // The offset is the index of the next entry. Each entry carries i + 1, which the kernel
      // hands back to continue, and a read from 3 gives an empty reply, the end of the folder.
      for (uint64_t i = in.offset; i < 3; ++i) {
        const size_t length = std::strlen(names[i]);
        const size_t size = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + length);
        if (out.size() + size > in.size)
          break;
        // Zeroed so that the padding after the name is defined. Entries are aligned to 8 bytes:
        // "." needs 24 + 1 = 25 and takes 32.
        std::vector<char> entry(size, 0);
        fuse_dirent dirent{};
        dirent.ino = nodes[i];
        dirent.off = i + 1;
        dirent.namelen = static_cast<uint32_t>(length);
        dirent.type = i < 2 ? DT_DIR : DT_REG;
        std::memcpy(entry.data(), &dirent, FUSE_NAME_OFFSET);
        std::memcpy(entry.data() + FUSE_NAME_OFFSET, names[i], length);
        out.insert(out.end(), entry.begin(), entry.end());
      }
      return Reply(unique, 0, out.data(), out.size());
    }
    case FUSE_STATFS: {
      fuse_statfs_out out{};
      out.st.blocks = 1000;
      out.st.bfree = 500;
      out.st.bavail = 500;
      out.st.bsize = 4096;
      out.st.frsize = 4096;
      out.st.namelen = 255;
      return Reply(unique, 0, &out, sizeof out);
    }
    case FUSE_RELEASE:
    case FUSE_RELEASEDIR:
    case FUSE_FLUSH:
    case FUSE_FSYNC:
    case FUSE_ACCESS:
      return Reply(unique, 0, nullptr, 0);
    case FUSE_IOCTL:
      return Fail(unique, ENOTTY);
    default:
      // ENOSYS tells the kernel that the operation is not supported.
      return Fail(unique, ENOSYS);
  }
}

void BlockingFuse::ServeFile(const std::string& name, std::vector<char> bytes) {
  fileName_ = name;
  file_ = std::move(bytes);
  served_ = true;
  // No request matches this fault, so all are answered from the file until Hold replaces it.
  fault_ = FuseFault{kNoOpcode, 0};
}

void BlockingFuse::Hold() {
  std::lock_guard<std::mutex> lock(mutex_);
  fault_ = FuseFault{};
}

void BlockingFuse::FailHeld() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Clearing the list afterwards keeps a request from being answered twice. Unlike after Release,
  // later requests can still be held.
  for (uint64_t unique : held_) Fail(unique);
  held_.clear();
}

void BlockingFuse::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Set under the same lock that empties the list, so no request can be held after it. Delayed
  // requests are left to be answered when due.
  released_ = true;
  for (uint64_t unique : held_) Fail(unique);
  held_.clear();
}

}  // namespace hosttest

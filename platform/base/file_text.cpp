/*
 * Reads a descriptor to its end into one malloc block that doubles as it fills. AppendUntilEnd
 * borrows such a block for one call and copies it to the caller's string, even after a failed
 * read.
 */
#include "platform/base/file_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// The least room a read is given.
constexpr size_t kReadBytes = 16384;

}  // namespace

bool AppendUntilEnd(int fd, std::string& text) {
  WholeText whole;
  const bool read = whole.ReadUntilEnd(fd);
  text.append(whole.View());
  return read;
}

WholeText::~WholeText() {
  std::free(data_);
}

bool WholeText::ReadUntilEnd(int fd) {
  size_ = 0;
  for (;;) {
    // Capacities run 16384, 32768, 65536: a read is offered at least 16384 bytes, so a result of 0
    // means the end and not a full buffer.
    if (capacity_ - size_ < kReadBytes) {
      const size_t wanted = capacity_ == 0 ? kReadBytes : 2 * capacity_;
      char* grown = static_cast<char*>(std::realloc(data_, wanted));
      // A failed realloc leaves the old block allocated, so data_ must keep it for View() and the
      // destructor.
      if (grown == nullptr)
        return false;
      data_ = grown;
      capacity_ = wanted;
    }
    const ssize_t got = ::read(fd, data_ + size_, capacity_ - size_);
    if (got > 0) {
      size_ += static_cast<size_t>(got);
      continue;
    }
    if (got == 0)
      return true;
    if (errno != EINTR)
      return false;
  }
}

}  // namespace platform

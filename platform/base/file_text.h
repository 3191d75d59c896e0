// Reading what a file descriptor holds, to its end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Appends everything `fd` yields until its end to `text`, going on after interruptions. Returns
// false when a read fails; what was read before stays in `text`.
bool AppendUntilEnd(int fd, std::string& text);

// Everything `fd` yields until its end, for a text that may be large and is only read: its memory
// grows with realloc, which moves a large block by remapping its pages rather than copying them,
// so that a text of a hundred kilobytes (the mount table of a container host) is not copied and
// written to fresh pages at each doubling.
class WholeText {
 public:
  WholeText() = default;
  ~WholeText();
  WholeText(const WholeText&) = delete;
  WholeText& operator=(const WholeText&) = delete;

  // Reads `fd` to its end in place of what was read before. False when a read fails (or memory
  // runs out); what was read until then stays.
  bool ReadUntilEnd(int fd);
  std::string_view View() const { return {data_, size_}; }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace platform

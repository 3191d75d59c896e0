#include "platform/host/terminal_screen.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/console/break_signal.h"
#include "platform/console/console.h"

namespace platform::host {
namespace {

// Input without line editing and echo; Ctrl-C still raises SIGINT.
class RawInput {
 public:
  explicit RawInput(int fd) : fd_(fd) {
    if (::tcgetattr(fd_, &saved_) != 0)
      return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = ::tcsetattr(fd_, TCSANOW, &raw) == 0;
  }
  ~RawInput() {
    if (active_)
      ::tcsetattr(fd_, TCSANOW, &saved_);
  }
  RawInput(const RawInput&) = delete;
  RawInput& operator=(const RawInput&) = delete;

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

enum class Input { kReady, kNone, kGone };

// Waits up to `milliseconds` for input.
Input PollInput(int fd, int milliseconds) {
  pollfd wanted{fd, POLLIN, 0};
  const int ready = ::poll(&wanted, 1, milliseconds);
  if (ready < 0)
    return errno == EINTR ? Input::kNone : Input::kGone;
  if (ready == 0)
    return Input::kNone;
  if ((wanted.revents & (POLLIN | POLLHUP)) != 0)
    return Input::kReady;
  return Input::kGone;  // POLLNVAL, POLLERR: no input behind the descriptor
}

bool WaitForInput(int fd, int milliseconds) {
  return PollInput(fd, milliseconds) == Input::kReady;
}

}  // namespace

TerminalScreen::TerminalScreen() : terminal_(::isatty(STDOUT_FILENO) == 1) {
  for (size_t i = 0; i < buffer_.size(); i += 2) {
    buffer_[i] = ' ';
    buffer_[i + 1] = 0x07;
  }
  if (terminal_) {
    winsize size{};
    const bool known = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0;
    row_ = (known ? size.ws_row : 25) - 1;
  }
}

void TerminalScreen::Write(const char* text) {
  ConsoleFlush();  // the escape sequence goes after what the program printed so far
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t wrote = ::write(STDOUT_FILENO, text, left);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0)
      return;
    text += wrote;
    left -= static_cast<size_t>(wrote);
  }
}

void TerminalScreen::GetCursor(int& row, int& column) {
  row = row_ > 255 ? 255 : row_;
  column = column_ > 255 ? 255 : column_;
}

void TerminalScreen::SetCursor(int row, int column) {
  row = row < 0 ? 0 : row;
  column = column < 0 ? 0 : column;
  const int down = row - row_;
  const int right = column - column_;
  row_ = row;
  column_ = column;
  if (!terminal_ || (down == 0 && right == 0))
    return;
  // Relative moves; a terminal stops them at its edges, so one row up from the top row stays
  // on it.
  char move[48] = {};
  size_t used = 0;
  if (down != 0)
    used += static_cast<size_t>(std::snprintf(move + used, sizeof move - used, "\x1b[%d%c",
                                              down < 0 ? -down : down, down < 0 ? 'A' : 'B'));
  if (right != 0)
    std::snprintf(move + used, sizeof move - used, "\x1b[%d%c", right < 0 ? -right : right,
                  right < 0 ? 'D' : 'C');
  Write(move);
}

void TerminalScreen::Save(uint8_t* bytes, size_t count) {
  if (terminal_) {
    // A terminal's cells cannot be read back; what matters is where the run began.
    ConsoleSaveTerminalCursor();
    saved_ = true;
    savedRow_ = row_;
    savedColumn_ = column_;
  }
  for (size_t i = 0; i < count; ++i) bytes[i] = i < buffer_.size() ? buffer_[i] : 0;
}

void TerminalScreen::Restore(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count && i < buffer_.size(); ++i) buffer_[i] = bytes[i];
  if (!terminal_ || !saved_)
    return;
  ConsoleRestoreTerminalCursor();
  row_ = savedRow_;
  column_ = savedColumn_;
}

int TerminalScreen::ReadKey() {
  const bool keyboard = ::isatty(STDIN_FILENO) == 1;
  RawInput raw(STDIN_FILENO);
  for (;;) {
    if (BreakRequested())
      return -1;
    const Input input = PollInput(STDIN_FILENO, 50);
    if (input == Input::kGone)
      return -1;
    if (input == Input::kNone)
      continue;
    unsigned char key = 0;
    const ssize_t got = ::read(STDIN_FILENO, &key, 1);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (got != 1)
      return -1;  // input ended
    if (keyboard && key == 0x1b) {
      // The rest of a function key's sequence must not reach the shell after the program ends.
      unsigned char rest = 0;
      while (WaitForInput(STDIN_FILENO, 20) && ::read(STDIN_FILENO, &rest, 1) == 1) {
      }
    }
    return key;
  }
}

}  // namespace platform::host

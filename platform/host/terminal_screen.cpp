#include "platform/host/terminal_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/dos/break_signal.h"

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
}

void TerminalScreen::Write(const char* text) {
  std::fflush(stdout);  // the escape sequence goes after what the program printed so far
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

bool TerminalScreen::QueryCursor(int& row, int& column) {
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0)
    return false;
  std::fflush(stdout);
  bool answered = false;
  {
    RawInput raw(tty);
    if (::write(tty, "\x1b[6n", 4) == 4) {
      // The answer is ESC [ row ; column R.
      char reply[32] = {};
      size_t length = 0;
      while (length + 1 < sizeof reply && WaitForInput(tty, 250)) {
        if (::read(tty, reply + length, 1) != 1)
          break;
        if (reply[length++] == 'R')
          break;
      }
      int r = 0;
      int c = 0;
      const char* start = std::strchr(reply, '\x1b');
      if (start != nullptr && std::sscanf(start, "\x1b[%d;%dR", &r, &c) == 2 && r > 0 && c > 0) {
        row = r - 1;
        column = c - 1;
        answered = true;
      }
    }
  }
  ::close(tty);
  return answered;
}

void TerminalScreen::GetCursor(int& row, int& column) {
  if (terminal_)
    QueryCursor(row_, column_);
  row = row_ > 255 ? 255 : row_;
  column = column_ > 255 ? 255 : column_;
}

void TerminalScreen::SetCursor(int row, int column) {
  row_ = row < 0 ? 0 : row;
  column_ = column < 0 ? 0 : column;
  if (!terminal_)
    return;
  char move[32];
  std::snprintf(move, sizeof move, "\x1b[%d;%dH", row_ + 1, column_ + 1);
  Write(move);
}

void TerminalScreen::Save(uint8_t* bytes, size_t count) {
  if (terminal_) {
    // A terminal's cells cannot be read back; what matters is where the run began.
    saved_ = QueryCursor(savedRow_, savedColumn_);
  }
  for (size_t i = 0; i < count; ++i) bytes[i] = i < buffer_.size() ? buffer_[i] : 0;
}

void TerminalScreen::Restore(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count && i < buffer_.size(); ++i) buffer_[i] = bytes[i];
  if (!terminal_ || !saved_)
    return;
  char erase[48];
  std::snprintf(erase, sizeof erase, "\x1b[%d;%dH\x1b[J", savedRow_ + 1, savedColumn_ + 1);
  Write(erase);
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

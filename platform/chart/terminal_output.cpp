// The graphics screen on the terminal that standard output is, where that terminal shows colours:
// drawn in the terminal's alternate screen, so that leaving it shows the text screen as it was;
// drawn again when the terminal is resized; keys read without echo while it is shown, Ctrl-C still
// raising SIGINT. Ctrl-Z gives the shell its screen and line editing back before the program
// stops; continued in the foreground, it takes the screen again and draws the chart anew.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/chart/screen_output.h"
#include "platform/chart/terminal_picture.h"
#include "platform/console/break_signal.h"
#include "platform/console/console.h"
#include "platform/console/terminal_capabilities.h"
#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"

namespace platform::chart {
namespace {

// Alternate screen without touching the saved cursor, which belongs to the text screen; cursor
// hidden.
constexpr char kEnter[] = "\x1b[?1047h\x1b[?25l";
constexpr char kLeave[] = "\x1b[0m\x1b[2J\x1b[?25h\x1b[?1047l";
constexpr int kPollMs = 50;

std::atomic<bool> resized{false};

void OnResize(int) {
  resized = true;
}

// A signal that ends the program while the chart is shown (kill, a closed terminal, Ctrl-\ typed
// on it) first gives the terminal back: its text screen, its cursor, its line editing.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT};
termios inputToRestore{};
volatile sig_atomic_t inputSaved = 0;

void GiveTerminalBack() {
  if (inputSaved)
    ::tcsetattr(STDIN_FILENO, TCSANOW, &inputToRestore);
  [[maybe_unused]] const ssize_t ignored = ::write(STDOUT_FILENO, kLeave, sizeof kLeave - 1);
}

// Set while the text screen's cursor, saved where the run began, is there to go back to.
volatile sig_atomic_t textCursorSaved = 0;

void OnEndingSignal(int signal) {
  GiveTerminalBack();
  ::raise(signal);  // the handler was reset on entry: the signal now ends the program
}

// Set when the program was continued after a stop (its own, by Ctrl-Z, or anyone's SIGSTOP):
// the chart takes the terminal again once the program is in the foreground.
std::atomic<bool> continued{false};

void OnStop(int) {
  const int savedErrno = errno;
  GiveTerminalBack();
  // The shell writes where the cursor is: at the place the run began, with the text of the run
  // below it gone, as when the chart ends (the alternate screen leaves the cursor where the
  // picture put it).
  if (textCursorSaved) {
    [[maybe_unused]] const ssize_t ignored =
        ::write(STDOUT_FILENO, kRestoreTerminalCursor, sizeof kRestoreTerminalCursor - 1);
  }
  // Stop as the signal's default action would, with this handler back for the next Ctrl-Z.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);  // stopped here until SIGCONT
  ::sigaction(SIGTSTP, &ours, nullptr);
  continued = true;
  errno = savedErrno;
}

void OnContinue(int) {
  continued = true;
}

// Whether this program owns the terminal: continued with `bg`, it must not take it.
bool InForeground() {
  return ::tcgetpgrp(STDOUT_FILENO) == ::getpgrp();
}

// Holds Ctrl-Z off while the picture or the mode changes are written, so that the terminal never
// gets half an escape sequence before the way back.
class StopsHeld {
 public:
  StopsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTSTP);
    ::sigprocmask(SIG_BLOCK, &stops, &before_);
  }
  ~StopsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  StopsHeld(const StopsHeld&) = delete;
  StopsHeld& operator=(const StopsHeld&) = delete;

 private:
  sigset_t before_;
};

void WriteAll(const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t wrote = ::write(STDOUT_FILENO, bytes, count);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0)
      return;
    bytes += wrote;
    count -= static_cast<size_t>(wrote);
  }
}

class TerminalOutput : public ScreenOutput {
 public:
  TerminalOutput() {
    ConsoleFlush();  // what the program printed so far stays on the text screen
    const StopsHeld held;
    WriteAll(kEnter, sizeof kEnter - 1);
    if (::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &savedInput_) == 0) {
      inputChanged_ = SetRawInput();
      inputToRestore = savedInput_;
      inputSaved = inputChanged_ ? 1 : 0;
    }
    struct sigaction resize {};
    resize.sa_handler = OnResize;
    sigemptyset(&resize.sa_mask);
    resizeHandled_ = ::sigaction(SIGWINCH, &resize, &savedResize_) == 0;
    resized = false;
    struct sigaction ending {};
    ending.sa_handler = OnEndingSignal;
    ending.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&ending.sa_mask);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
      ::sigaction(kEndingSignals[i], &ending, &savedEnding_[i]);
    // Ctrl-Z, unless the shell that started the program has no job control (SIGTSTP ignored).
    ::sigaction(SIGTSTP, nullptr, &savedStop_);
    stopHandled_ = savedStop_.sa_handler != SIG_IGN;
    if (stopHandled_) {
      struct sigaction stop {};
      stop.sa_handler = OnStop;
      sigemptyset(&stop.sa_mask);
      stop.sa_flags = SA_RESTART;
      ::sigaction(SIGTSTP, &stop, nullptr);
      struct sigaction resume {};
      resume.sa_handler = OnContinue;
      sigemptyset(&resume.sa_mask);
      resume.sa_flags = SA_RESTART;
      ::sigaction(SIGCONT, &resume, &savedContinue_);
    }
    continued = false;
    textCursorSaved = ConsoleTerminalCursorSaved() ? 1 : 0;
  }

  ~TerminalOutput() override {
    const StopsHeld held;
    textCursorSaved = 0;
    if (stopHandled_) {
      ::sigaction(SIGTSTP, &savedStop_, nullptr);
      ::sigaction(SIGCONT, &savedContinue_, nullptr);
    }
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
      ::sigaction(kEndingSignals[i], &savedEnding_[i], nullptr);
    if (resizeHandled_)
      ::sigaction(SIGWINCH, &savedResize_, nullptr);
    inputSaved = 0;
    if (inputChanged_)
      ::tcsetattr(STDIN_FILENO, TCSANOW, &savedInput_);
    WriteAll(kLeave, sizeof kLeave - 1);
  }

  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  void Show(const gdi::Surface& screen) override {
    shown_ = screen;
    Draw();
  }

  bool HasKeyboard() const override { return true; }

  int ReadKey() override {
    for (;;) {
      if (BreakRequested())
        return -1;
      if (continued && InForeground()) {
        continued = false;
        TakeTerminalAgain();
      }
      if (resized.exchange(false))
        Draw();
      pollfd input{STDIN_FILENO, POLLIN, 0};
      const int ready = ::poll(&input, 1, kPollMs);
      if (ready < 0 && errno != EINTR)
        return CurrentPc().ReadKey();
      if (ready > 0)
        return CurrentPc().ReadKey();  // the machine's keyboard reads the key
    }
  }

 private:
  // Input without line editing and echo, Ctrl-C still raising SIGINT.
  bool SetRawInput() const {
    termios raw = savedInput_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  }

  // After a stop: the shell had the terminal, its screen and its modes; the chart takes them back.
  void TakeTerminalAgain() {
    {
      const StopsHeld held;
      WriteAll(kEnter, sizeof kEnter - 1);
      if (inputChanged_)
        SetRawInput();
    }
    Draw();
  }

  void Draw() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
      size.ws_col = 80;
      size.ws_row = 24;
    }
    const std::string picture =
        TerminalPicture(shown_, size.ws_col, size.ws_row, ConsoleLocaleIsUtf8());
    const StopsHeld held;
    WriteAll(picture.data(), picture.size());
  }

  gdi::Surface shown_;
  termios savedInput_{};
  bool inputChanged_ = false;
  struct sigaction savedResize_ {};
  bool resizeHandled_ = false;
  struct sigaction savedEnding_[std::size(kEndingSignals)]{};
  struct sigaction savedStop_ {};
  struct sigaction savedContinue_ {};
  bool stopHandled_ = false;
};

}  // namespace

std::unique_ptr<ScreenOutput> MakeTerminalOutput() {
  // A terminal without colours (TERM unset, "dumb", a printing terminal) has no graphics mode.
  if (::isatty(STDOUT_FILENO) != 1 || !ShowsGraphics(CurrentTerminal()))
    return nullptr;
  return std::make_unique<TerminalOutput>();
}

}  // namespace platform::chart

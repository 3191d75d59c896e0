// The graphics screen on the terminal that standard output is, where that terminal shows colours:
// drawn in the terminal's alternate screen, so that leaving it shows the text screen as it was;
// drawn again when the terminal is resized; keys read without echo while it is shown, Ctrl-C still
// raising SIGINT.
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
#include "platform/dos/break_signal.h"
#include "platform/dos/console.h"
#include "platform/dos/terminal_capabilities.h"
#include "platform/pc.h"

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

void OnEndingSignal(int signal) {
  if (inputSaved)
    ::tcsetattr(STDIN_FILENO, TCSANOW, &inputToRestore);
  [[maybe_unused]] const ssize_t ignored = ::write(STDOUT_FILENO, kLeave, sizeof kLeave - 1);
  ::raise(signal);  // the handler was reset on entry: the signal now ends the program
}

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
    WriteAll(kEnter, sizeof kEnter - 1);
    if (::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &savedInput_) == 0) {
      termios raw = savedInput_;
      raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      inputChanged_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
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
  }

  ~TerminalOutput() override {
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
  void Draw() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
      size.ws_col = 80;
      size.ws_row = 24;
    }
    const std::string picture =
        TerminalPicture(shown_, size.ws_col, size.ws_row, ConsoleLocaleIsUtf8());
    WriteAll(picture.data(), picture.size());
  }

  gdi::Surface shown_;
  termios savedInput_{};
  bool inputChanged_ = false;
  struct sigaction savedResize_ {};
  bool resizeHandled_ = false;
  struct sigaction savedEnding_[std::size(kEndingSignals)]{};
};

}  // namespace

std::unique_ptr<ScreenOutput> MakeTerminalOutput() {
  // A terminal without colours (TERM unset, "dumb", a printing terminal) has no graphics mode.
  if (::isatty(STDOUT_FILENO) != 1 || !ShowsGraphics(CurrentTerminal()))
    return nullptr;
  return std::make_unique<TerminalOutput>();
}

}  // namespace platform::chart

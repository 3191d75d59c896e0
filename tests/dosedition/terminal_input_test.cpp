// `ova` on this computer with a terminal for its controlling terminal, standard input and
// output: it asks the terminal nothing, so what the user typed ahead stays for the shell, and it
// moves the cursor relative to where it stands. First on a pseudo-terminal, byte for byte; then
// in tmux, as a person would type at a shell (Ctrl-C over the chart in tmux: chart_terminal_test).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/run_program.h"
#include "tests/support/tmux_shell.h"
#include "tests/support/trace_file.h"

namespace fs = std::filesystem;

namespace {

using ova_test::OvaPath;
using test_support::Lines;
using test_support::TmuxShell;
using test_support::WaitFor;

struct TerminalRun {
  std::string output;     // everything the program wrote to the terminal
  std::string leftInput;  // what the terminal still holds for the next program to read
  int exitCode = -1;
  std::string failure;
};

// A variable of the run's environment; a null value takes it away.
struct Variable {
  const char* name;
  const char* value;
};

// Runs `ova` with `arguments` as the only process of a new session whose controlling terminal
// is a fresh pseudo-terminal, with `typedAhead` already waiting in its input. `whileRunning` is
// called with the output so far until it returns true; the terminal's other side is written
// with what it returns in `send`. `variables` are set last, over the run's own settings.
TerminalRun RunOnTerminal(
    const std::vector<std::string>& arguments, const std::string& typedAhead,
    const std::function<bool(const std::string&, std::string&)>& whileRunning = nullptr,
    const std::vector<Variable>& variables = {}) {
  TerminalRun run;
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_row = 30;
  size.ws_col = 100;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    run.failure = std::string("openpty failed: ") + std::strerror(errno);
    return run;
  }
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  if (!typedAhead.empty() && ::write(master, typedAhead.data(), typedAhead.size()) < 0) {
    run.failure = "cannot type ahead";
    return run;
  }
  const std::string path = OvaPath();
  std::vector<std::string> words{path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // A session of its own with the terminal as its controlling terminal, as a shell gives it.
    const int own = ::dup(slave);
    if (own < 0 || ::login_tty(own) != 0)
      ::_exit(126);
    ::signal(SIGINT, SIG_DFL);
    ::setenv("OVAMETRIC_PC", "host", 1);
    ::setenv("OVAMETRIC_DISPLAY", "", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    for (const Variable& v : variables) {
      if (v.value != nullptr)
        ::setenv(v.name, v.value, 1);
      else
        ::unsetenv(v.name);
    }
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  bool exited = false;
  int status = 0;
  bool watching = static_cast<bool>(whileRunning);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 20) > 0 && (ready.revents & POLLIN) != 0) {
      char buffer[4096];
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got > 0) {
        run.output.append(buffer, static_cast<size_t>(got));
        continue;
      }
    }
    if (watching) {
      std::string send;
      if (whileRunning(run.output, send)) {
        watching = false;
        if (::write(master, send.data(), send.size()) < 0)
          run.failure = "cannot write to the terminal";
      }
    }
    if (exited)
      break;  // and nothing more to read
    if (::waitpid(child, &status, WNOHANG) == child) {
      exited = true;
      continue;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      run.failure = "timed out; output so far: " + run.output;
      break;
    }
  }
  if (WIFEXITED(status))
    run.exitCode = WEXITSTATUS(status);
  // What is left in the terminal's input, read as the next program would.
  termios mode{};
  ::tcgetattr(slave, &mode);
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  ::tcsetattr(slave, TCSANOW, &mode);
  char left[256];
  const ssize_t got = ::read(slave, left, sizeof left);
  if (got > 0)
    run.leftInput.assign(left, static_cast<size_t>(got));
  ::close(master);
  ::close(slave);
  return run;
}

// A report with every drive left out takes no time: whatever is slow in it is the terminal.
const std::vector<std::string> kNoDrives = {"/X=CDEFGHIJKLMNOPQRSTUVWXYZ"};

TEST(TerminalInput, TypeAheadIsLeftForTheShellAndNothingIsAsked) {
  const TerminalRun run = RunOnTerminal(kNoDrives, "echo SECOND\n");
  if (run.failure.rfind("openpty failed", 0) == 0)
    GTEST_SKIP() << "no pseudo-terminal to be had here: " << run.failure;
  ASSERT_EQ(run.failure, "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.leftInput, "echo SECOND\n") << "the type-ahead was eaten";
  EXPECT_EQ(run.output.find("\x1b[6n"), std::string::npos) << "the cursor position was asked";
  EXPECT_NE(run.output.find("Total:"), std::string::npos) << run.output;
}

// Ctrl-C while the chart waits for its key: the text screen comes back with the cursor where the
// run began (restored by escape sequence, never placed by an absolute position), one row up, and
// then the message.
TEST(TerminalInput, CtrlCOverTheChartMovesUpOneRowFromWhereTheRunBegan) {
  const TerminalRun run =
      RunOnTerminal({"/G"}, "", [](const std::string& output, std::string& send) {
        send = "\x03";
        return output.find("\xE2\x96\x80") != std::string::npos;  // the chart is on the screen
      });
  if (run.failure.rfind("openpty failed", 0) == 0)
    GTEST_SKIP() << "no pseudo-terminal to be had here: " << run.failure;
  ASSERT_EQ(run.failure, "");
  if (run.output.find("ERROR: Drive not found!") != std::string::npos)
    GTEST_SKIP() << "this computer has no drive to chart";
  EXPECT_EQ(run.exitCode, 1);
  const std::string& out = run.output;
  EXPECT_EQ(out.find("\x1b[6n"), std::string::npos) << "the cursor position was asked";
  EXPECT_EQ(out.rfind("\0337", 0), 0u) << "the cursor is saved before the banner: " << out;
  const size_t leave = out.find("\x1b[?1047l");
  ASSERT_NE(leave, std::string::npos) << out;
  const std::string after = out.substr(leave);
  // Back where the run began, the rest erased, one row up; "\n" comes out as CR LF.
  const std::string expected = "\0338\x1b[J\x1b[1A\r\nUser Aborted!\r\n";
  EXPECT_NE(after.find(expected), std::string::npos) << after;
  EXPECT_EQ(after.find(";1H"), std::string::npos) << "an absolute cursor position: " << after;
}

// Ctrl-C while the chart waits for its key in a window of its own (here the headless screen, so
// the terminal only starts the run): the cursor goes one row up where the terminal can move it,
// and a terminal that cannot (TERM dumb, unset, naming no entry, or one without the relative
// moves) gets no control byte at all, only the text.
TEST(TerminalInput, CtrlCSendsATerminalOnlyTheMovesItKnows) {
  const test_support::TraceFile trace;  // OVAMETRIC_TRACE, which `ova` inherits
  const struct {
    const char* term;
    const char* moveUp;  // what comes before the message
  } cases[] = {
      {"xterm", "\x1b[1A"},     {"dumb", ""}, {nullptr, ""},  // TERM unset
      {"no-such-terminal", ""}, {"vt52", ""},  // moves one row at a time only, in sequences of its
                                               // own
  };
  for (const auto& c : cases) {
    const std::string term = c.term == nullptr ? "unset" : c.term;
    const size_t barsBefore = trace.Lines("bar").size();
    const TerminalRun run = RunOnTerminal({"/G"}, "",
                                          [&](const std::string&, std::string& send) {
                                            send = "\x03";
                                            return trace.Lines("bar").size() >
                                                   barsBefore;  // the chart is drawn and waits
                                          },
                                          {{"OVAMETRIC_DISPLAY", "headless"}, {"TERM", c.term}});
    if (run.failure.rfind("openpty failed", 0) == 0)
      GTEST_SKIP() << "no pseudo-terminal to be had here: " << run.failure;
    ASSERT_EQ(run.failure, "") << "TERM=" << term;
    if (run.output.find("ERROR: Drive not found!") != std::string::npos)
      GTEST_SKIP() << "this computer has no drive to chart";
    EXPECT_EQ(run.exitCode, 1) << "TERM=" << term;
    const std::string& out = run.output;
    const std::string message = std::string(c.moveUp) + "\r\nUser Aborted!\r\n";
    ASSERT_GE(out.size(), message.size()) << "TERM=" << term << ": " << out;
    EXPECT_EQ(out.substr(out.size() - message.size()), message) << "TERM=" << term << ": " << out;
    if (c.moveUp[0] == '\0') {
      EXPECT_EQ(out.find('\x1b'), std::string::npos) << "TERM=" << term << ": " << out;
    }
  }
}

// --- tmux ------------------------------------------------------------------------------------

TEST(TmuxTyping, ACommandTypedAfterOvaRuns) {
  if (!TmuxShell::Installed())
    GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it from "
                    "scripts/packages/chart.txt); no real terminal to type into";
  TmuxShell tmux("typing");
  ASSERT_TRUE(tmux.Start(fs::path(OvaPath()).parent_path().string(), 100, 30))
      << "no shell prompt in tmux: " << tmux.Pane();
  // Both lines go to the terminal at once, as a quick typist or a paste gives them.
  tmux.Type("'ova /X=CDEFGHIJKLMNOPQRSTUVWXYZ' Enter 'echo SECOND' Enter");
  EXPECT_TRUE(WaitFor(
      [&] {
        const std::vector<std::string> lines = Lines(tmux.Pane());
        for (const std::string& line : lines) {
          if (line == "SECOND")
            return true;
        }
        return false;
      },
      10000))
      << tmux.Pane();
  EXPECT_FALSE(std::regex_search(tmux.Pane(), std::regex("\\[[0-9]+;[0-9]+R")))
      << "a cursor report reached the shell: " << tmux.Pane();
}

}  // namespace

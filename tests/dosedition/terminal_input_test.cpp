// `ova` on this computer with a terminal for its controlling terminal, standard input and
// output: it asks the terminal nothing, so what the user typed ahead stays for the shell, and it
// moves the cursor relative to where it stands. First on a pseudo-terminal, byte for byte; then
// in tmux, as a person would type at a shell.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/dosedition/run_program.h"

namespace fs = std::filesystem;

namespace {

using ova_test::OvaPath;

struct TerminalRun {
  std::string output;     // everything the program wrote to the terminal
  std::string leftInput;  // what the terminal still holds for the next program to read
  int exitCode = -1;
  std::string failure;
};

// Runs `ova` with `arguments` as the only process of a new session whose controlling terminal
// is a fresh pseudo-terminal, with `typedAhead` already waiting in its input. `whileRunning` is
// called with the output so far until it returns true; the terminal's other side is written
// with what it returns in `send`.
TerminalRun RunOnTerminal(
    const std::vector<std::string>& arguments, const std::string& typedAhead,
    const std::function<bool(const std::string&, std::string&)>& whileRunning = nullptr) {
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
  EXPECT_EQ(out.rfind("\x1b"
                      "7",
                      0),
            0u)
      << "the cursor is saved before the banner: " << out;
  const size_t leave = out.find("\x1b[?1047l");
  ASSERT_NE(leave, std::string::npos) << out;
  const std::string after = out.substr(leave);
  const std::string expected = std::string(
                                   "\x1b"
                                   "8") +
                               "\x1b[J\x1b[1A\r\nUser Aborted!\r\n";
  EXPECT_NE(after.find(expected), std::string::npos) << after;
  EXPECT_EQ(after.find(";1H"), std::string::npos) << "an absolute cursor position: " << after;
}

// --- tmux ------------------------------------------------------------------------------------

std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr)
    return output;
  std::array<char, 4096> buffer;
  size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), got);
  ::pclose(pipe);
  return output;
}

bool WaitFor(const std::function<bool()>& condition, int ms) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (condition())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream split(text);
  std::string line;
  while (std::getline(split, line)) lines.push_back(line);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// A tmux server of this test's own, with one shell of a new user's kind and `ova` on its path.
class TmuxShell : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Shell("command -v tmux").empty())
      GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it from "
                      "scripts/packages/chart.txt); no real terminal to type into";
    const std::string folder = fs::path(OvaPath()).parent_path().string();
    const std::string shell = "env -i PATH='" + folder + ":/usr/bin:/bin' HOME=/tmp TERM=screen " +
                              "LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile";
    Shell(Command("new-session -d -s typing -x 100 -y 30 \"" + shell + "\""));
    ASSERT_TRUE(WaitFor([&] { return Pane().find('$') != std::string::npos; }, 10000))
        << "no shell prompt in tmux: " << Pane();
  }
  void TearDown() override { Shell(Command("kill-server") + " 2>/dev/null"); }

  std::string Command(const std::string& arguments) const {
    return "tmux -S '" + socket_.string() + "' -f /dev/null " + arguments;
  }
  std::string Pane() const { return Shell(Command("capture-pane -p -t typing")); }
  std::string Format(const std::string& format) const {
    return Shell(Command("display-message -p -t typing '" + format + "'"));
  }
  void Type(const std::string& keys) const { Shell(Command("send-keys -t typing " + keys)); }

 private:
  fs::path socket_ = fs::temp_directory_path() / ("ovametric-typing-" + std::to_string(::getpid()));
};

TEST_F(TmuxShell, ACommandTypedAfterOvaRuns) {
  // Both lines go to the terminal at once, as a quick typist or a paste gives them.
  Type("'ova /X=CDEFGHIJKLMNOPQRSTUVWXYZ' Enter 'echo SECOND' Enter");
  EXPECT_TRUE(WaitFor(
      [&] {
        const std::vector<std::string> lines = Lines(Pane());
        for (const std::string& line : lines) {
          if (line == "SECOND")
            return true;
        }
        return false;
      },
      10000))
      << Pane();
  EXPECT_EQ(Pane().find("R$"), std::string::npos) << "a cursor report reached the shell";
}

TEST_F(TmuxShell, CtrlCOverTheChartSaysSoBelowTheCommand) {
  Type("'seq 1 8' Enter");
  ASSERT_TRUE(WaitFor([&] { return Lines(Pane()).size() == 10; }, 5000)) << Pane();
  const std::vector<std::string> before = Lines(Pane());
  Type("'ova /G' Enter");
  const bool chart = WaitFor(
      [&] {
        return Format("#{alternate_on}") == "1\n" &&
               Pane().find("\xE2\x96\x80") != std::string::npos;
      },
      20000);
  if (!chart && Pane().find("Drive not found") != std::string::npos)
    GTEST_SKIP() << "this computer has no drive to chart";
  ASSERT_TRUE(chart) << "no chart in the alternate screen: " << Pane();
  Type("C-c");
  ASSERT_TRUE(WaitFor([&] { return Format("#{alternate_on}") == "0\n"; }, 10000)) << Pane();
  std::vector<std::string> expected(before.begin(), before.end() - 1);
  expected.push_back("$ ova /G");
  expected.push_back("User Aborted!");
  expected.push_back("$");
  EXPECT_TRUE(WaitFor([&] { return Lines(Pane()) == expected; }, 5000)) << Pane();
}

}  // namespace

// The /G chart on a terminal: on a pseudo-terminal the bytes `ova` sends (the alternate screen,
// half blocks, the way back), and in tmux as a person would run it from a shell: the chart
// appears, a key brings the shell back exactly as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/dosedition/run_program.h"

namespace fs = std::filesystem;

namespace {

using ova_test::MachinePath;
using ova_test::OvaPath;

TEST(ChartTerminal, APseudoTerminalGetsTheChartInItsAlternateScreen) {
  ova_test::ProgramRun run;
  run.arguments = {"c", "/G"};
  run.variables = {{"OVAMETRIC_PC", MachinePath("chart_drives.pc")},
                   {"OVAMETRIC_DISPLAY", ""},
                   {"LC_ALL", "C.UTF-8"}};
  run.outputToTerminal = true;
  run.input = "x";
  const ova_test::ProgramResult r = ova_test::RunProgram(OvaPath(), run);
  EXPECT_EQ(r.failure, "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.error, "");
  const size_t getting = r.output.find("getting drive information...");
  const size_t enter = r.output.find("\x1b[?1047h\x1b[?25l");
  const size_t block = r.output.find("\xE2\x96\x80");
  const size_t leave = r.output.find("\x1b[?25h\x1b[?1047l");
  ASSERT_NE(getting, std::string::npos) << r.output;
  ASSERT_NE(enter, std::string::npos);
  ASSERT_NE(block, std::string::npos) << "the picture in half blocks";
  ASSERT_NE(leave, std::string::npos);
  EXPECT_LT(getting, enter) << "the text so far stays on the text screen";
  EXPECT_LT(enter, block);
  EXPECT_LT(block, leave);
  EXPECT_NE(r.output.find("\x1b[96;"), std::string::npos) << "light cyan, the used space";
  EXPECT_NE(r.output.find(";102m"), std::string::npos) << "light green, the free space";
}

TEST(ChartTerminal, ASignalThatEndsOvaGivesTheTerminalBackFirst) {
  const std::string trace =
      ::testing::TempDir() + "ova_chart_signal_" + std::to_string(::getpid()) + ".trace";
  std::remove(trace.c_str());
  ova_test::ProgramRun run;
  run.arguments = {"c", "/G"};
  run.variables = {{"OVAMETRIC_PC", MachinePath("chart_drives.pc")},
                   {"OVAMETRIC_DISPLAY", ""},
                   {"OVAMETRIC_TRACE", trace},
                   {"LC_ALL", "C.UTF-8"}};
  run.outputToTerminal = true;
  run.holdInput = true;  // no key comes
  bool sent = false;
  run.whileRunning = [&](pid_t pid) {
    std::ifstream file(trace);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (!sent && text.find("bar\t") != std::string::npos) {
      ::kill(pid, SIGTERM);
      sent = true;
    }
  };
  const ova_test::ProgramResult r = ova_test::RunProgram(OvaPath(), run);
  std::remove(trace.c_str());
  ASSERT_TRUE(sent) << r.output;
  EXPECT_EQ(r.signal, SIGTERM);
  const size_t block = r.output.rfind("\xE2\x96\x80");
  const size_t leave = r.output.rfind("\x1b[?25h\x1b[?1047l");
  ASSERT_NE(block, std::string::npos);
  ASSERT_NE(leave, std::string::npos) << "the alternate screen was left";
  EXPECT_LT(block, leave);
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

class Tmux {
 public:
  // A server of its own on a socket of its own, so that one run never meets another's.
  explicit Tmux(const std::string& name)
      : socket_(fs::temp_directory_path() /
                ("ovametric-tmux-" + std::to_string(::getpid()) + "-" + name)) {}
  ~Tmux() { Shell(Command("kill-server") + " 2>/dev/null"); }
  std::string Command(const std::string& arguments) const {
    return "tmux -S '" + socket_.string() + "' -f /dev/null " + arguments;
  }
  std::string Pane() const { return Shell(Command("capture-pane -p -t chart")); }
  std::string Format(const std::string& format) const {
    return Shell(Command("display-message -p -t chart '" + format + "'"));
  }
  void Type(const std::string& keys) const { Shell(Command("send-keys -t chart " + keys)); }

 private:
  fs::path socket_;
};

// The longest run of half blocks on one line of the pane: the picture's width in cells.
size_t PictureWidth(const std::string& pane) {
  const std::string block = "\xE2\x96\x80";
  size_t widest = 0;
  for (const std::string& line : Lines(pane)) {
    size_t run = 0;
    for (size_t i = 0; i + block.size() <= line.size();) {
      if (line.compare(i, block.size(), block) == 0) {
        widest = std::max(widest, ++run);
        i += block.size();
      } else {
        run = 0;
        ++i;
      }
    }
  }
  return widest;
}

TEST(ChartTerminal, InTmuxTheChartAppearsAndAKeyOrCtrlCBringsTheShellBack) {
  if (Shell("command -v tmux").empty())
    GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it from "
                    "scripts/packages/chart.txt); the chart is not tried in a real terminal";
  const struct {
    const char* what;
    const char* name;
    const char* keys;                // what ends the wait
    bool resize;                     // the terminal is made smaller while the chart is shown
    std::vector<std::string> after;  // the lines below the command line
    const char* cursor;
    const char* exitCode;
  } cases[] = {
      {"a key", "key", "x", true, {"$"}, "2,3\n", "0"},
      {"Ctrl-C", "ctrl-c", "C-c", false, {"User Aborted!", "$"}, "2,4\n", "1"},
  };
  for (const auto& c : cases) {
    Tmux tmux(c.name);
    // A shell as a new user has it, with ova on its path and none of our settings: this
    // computer's own drives, the terminal as the display.
    const std::string folder = fs::path(OvaPath()).parent_path().string();
    const std::string shell = "env -i PATH='" + folder + ":/usr/bin:/bin' HOME=/tmp TERM=screen " +
                              "LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile";
    Shell(tmux.Command("new-session -d -s chart -x 100 -y 30 \"" + shell + "\""));
    ASSERT_TRUE(WaitFor([&] { return tmux.Pane().find('$') != std::string::npos; }, 10000))
        << c.what << ": no shell prompt in tmux: " << tmux.Pane();
    tmux.Type("'echo before' Enter");
    ASSERT_TRUE(WaitFor([&] { return Lines(tmux.Pane()).size() == 3; }, 5000)) << tmux.Pane();
    const std::vector<std::string> before = Lines(tmux.Pane());

    tmux.Type("'ova /G' Enter");
    // 100 x 30 cells hold 80 x 60 pixel cells of the screen: 80 cells across.
    ASSERT_TRUE(WaitFor(
        [&] { return tmux.Format("#{alternate_on}") == "1\n" && PictureWidth(tmux.Pane()) == 80; },
        20000))
        << c.what << ": no chart in the alternate screen: " << tmux.Pane();
    if (c.resize) {
      // 60 x 20 cells: the screen at 53 x 40, drawn again.
      Shell(tmux.Command("resize-window -t chart -x 60 -y 20"));
      EXPECT_TRUE(WaitFor([&] { return PictureWidth(tmux.Pane()) == 53; }, 5000))
          << c.what << ": not drawn again after the resize: " << tmux.Pane();
    }
    tmux.Type(c.keys);
    std::vector<std::string> expected(before.begin(), before.end() - 1);
    expected.push_back("$ ova /G");
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    ASSERT_TRUE(WaitFor(
        [&] { return tmux.Format("#{alternate_on}") == "0\n" && Lines(tmux.Pane()) == expected; },
        10000))
        << c.what << ": " << tmux.Pane();
    EXPECT_EQ(tmux.Format("#{cursor_x},#{cursor_y}"), c.cursor) << c.what;
    tmux.Type("'echo $?' Enter");
    ASSERT_TRUE(WaitFor([&] { return Lines(tmux.Pane()).size() == expected.size() + 2; }, 5000))
        << tmux.Pane();
    EXPECT_EQ(Lines(tmux.Pane())[expected.size()], c.exitCode) << c.what << ": the exit code";
  }
}

}  // namespace

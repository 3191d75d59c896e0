// The /G chart on a terminal: on a pseudo-terminal the bytes `ova` sends (the alternate screen,
// half blocks, the way back), and in tmux as a person would run it from a shell: the chart
// appears, a key brings the shell back exactly as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/dosedition/ova_in_process.h"
#include "tests/support/child_process.h"
#include "tests/support/run_program.h"
#include "tests/support/tmux_shell.h"
#include "tests/support/trace_file.h"

namespace fs = std::filesystem;

namespace {

using ova_test::MachinePath;
using ova_test::OvaPath;
using test_support::Lines;
using test_support::TmuxShell;
using test_support::WaitFor;

// `ova c /G` on the chart machine, its output on a pseudo-terminal of `term` in `locale`, with no
// display to open.
ova_test::ProgramRun ChartOnAPseudoTerminal(const std::string& term = "xterm",
                                            const std::string& locale = "C.UTF-8") {
  ova_test::ProgramRun run;
  run.arguments = {"c", "/G"};
  run.variables = {{"OVAMETRIC_PC", MachinePath("chart_drives.pc")},
                   {"OVAMETRIC_DISPLAY", ""},
                   {"LC_ALL", locale},
                   {"TERM", term}};
  run.outputToTerminal = true;
  return run;
}

TEST(ChartTerminal, APseudoTerminalGetsTheChartInItsAlternateScreen) {
  ova_test::ProgramRun run = ChartOnAPseudoTerminal();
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
  // The simulated PC gives the terminal its cursor back as well: saved where the run began,
  // put back with what was written below it erased once the chart is gone.
  EXPECT_EQ(r.output.rfind("\x1b"
                           "7",
                           0),
            0u)
      << "the cursor saved first";
  EXPECT_NE(r.output.find("\x1b"
                          "8\x1b[J",
                          leave),
            std::string::npos)
      << "and put back after";
  EXPECT_NE(r.output.find("\x1b[96;"), std::string::npos) << "light cyan, the used space";
  EXPECT_NE(r.output.find(";102m"), std::string::npos) << "light green, the free space";
}

// A terminal that shows no colours has no graphics mode: the run ends as on a display without
// graphics, exit code 1 without a word, and sends no control sequence the terminal cannot take.
TEST(ChartTerminal, ATerminalWithoutColoursHasNoGraphicsMode) {
  const struct {
    const char* term;
    std::string before;  // what comes before the banner
  } cases[] = {
      {"", ""},                  // TERM unset or empty
      {"dumb", ""},              // no colours, no cursor to save
      {"no-such-terminal", ""},  // no terminfo entry
      {"vt100",
       "\x1b"
       "7"},  // no colours, but a cursor it saves
  };
  for (const auto& c : cases) {
    ova_test::ProgramRun run = ChartOnAPseudoTerminal(c.term, "C");
    run.input = "x";
    const ova_test::ProgramResult r = ova_test::RunProgram(OvaPath(), run);
    if (r.failure.rfind("openpty failed", 0) == 0)
      GTEST_SKIP() << "no pseudo-terminal to be had here: " << r.failure;
    EXPECT_EQ(r.output, c.before + ova_test::kBanner + "getting drive information...")
        << "TERM=" << c.term;
    EXPECT_EQ(r.error, "") << "TERM=" << c.term;
    EXPECT_EQ(r.exitCode, 1) << "TERM=" << c.term;
  }
}

// In a locale that is not UTF-8 the terminal may have no half block: each cell is a blank in the
// colour of its pixel, and no byte of the picture is other than ASCII.
TEST(ChartTerminal, OutsideUtf8ThePictureIsColouredBlanks) {
  ova_test::ProgramRun run = ChartOnAPseudoTerminal("xterm", "C");
  run.input = "x";
  const ova_test::ProgramResult r = ova_test::RunProgram(OvaPath(), run);
  if (r.failure.rfind("openpty failed", 0) == 0)
    GTEST_SKIP() << "no pseudo-terminal to be had here: " << r.failure;
  EXPECT_EQ(r.exitCode, 0) << r.error;
  const size_t enter = r.output.find("\x1b[?1047h");
  const size_t leave = r.output.find("\x1b[?1047l");
  ASSERT_NE(enter, std::string::npos) << r.output;
  ASSERT_NE(leave, std::string::npos) << r.output;
  const std::string picture = r.output.substr(enter, leave - enter);
  EXPECT_EQ(std::count_if(picture.begin(), picture.end(),
                          [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
            0)
      << "a byte that is no ASCII in the picture";
  EXPECT_NE(picture.find("\x1b[106m "), std::string::npos) << "light cyan, the used space";
  EXPECT_NE(picture.find("\x1b[102m "), std::string::npos) << "light green, the free space";
  EXPECT_NE(picture.find("\x1b[101m "), std::string::npos) << "light red, the stacked space";
}

TEST(ChartTerminal, ASignalThatEndsOvaGivesTheTerminalBackFirst) {
  const test_support::TraceFile trace;  // OVAMETRIC_TRACE, which `ova` inherits
  ova_test::ProgramRun run = ChartOnAPseudoTerminal();
  run.holdInput = true;  // no key comes
  bool sent = false;
  run.whileRunning = [&](pid_t pid) {
    if (!sent && !trace.Lines("bar").empty()) {
      ::kill(pid, SIGTERM);
      sent = true;
    }
  };
  const ova_test::ProgramResult r = ova_test::RunProgram(OvaPath(), run);
  ASSERT_TRUE(sent) << r.output;
  EXPECT_EQ(r.signal, SIGTERM);
  const size_t block = r.output.rfind("\xE2\x96\x80");
  const size_t leave = r.output.rfind("\x1b[?25h\x1b[?1047l");
  ASSERT_NE(block, std::string::npos);
  ASSERT_NE(leave, std::string::npos) << "the alternate screen was left";
  EXPECT_LT(block, leave);
}

// --- tmux ------------------------------------------------------------------------------------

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
  if (!TmuxShell::Installed())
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
    TmuxShell tmux(c.name);
    // A shell as a new user has it, with ova on its path and none of our settings: this
    // computer's own drives, the terminal as the display.
    ASSERT_TRUE(tmux.Start(fs::path(OvaPath()).parent_path().string(), 100, 30))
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
      tmux.Resize(60, 20);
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

namespace {

// Ctrl-Z while the chart is shown gives the shell its screen back (the alternate screen left,
// the cursor shown, at the place the run began) before the program stops; `fg` takes the
// terminal again (keys without echo) and draws the chart anew, and a key then ends the run.
TEST(ChartTerminal, InTmuxCtrlZGivesTheShellItsScreenAndFgDrawsTheChartAgain) {
  if (!TmuxShell::Installed())
    GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it from "
                    "scripts/packages/chart.txt); the chart is not tried in a real terminal";
  TmuxShell tmux("ctrl-z");
  ASSERT_TRUE(tmux.Start(fs::path(OvaPath()).parent_path().string(), 100, 30))
      << "no shell prompt in tmux: " << tmux.Pane();
  auto charted = [&] {
    return tmux.Format("#{alternate_on},#{cursor_flag}") == "1,0\n" &&
           PictureWidth(tmux.Pane()) == 80;
  };
  auto modes = [&] { return test_support::Shell("stty -a -F " + tmux.Format("#{pane_tty}")); };
  tmux.Type("'ova /G' Enter");
  ASSERT_TRUE(WaitFor(charted, 20000)) << "no chart in the alternate screen: " << tmux.Pane();

  tmux.Type("C-z");
  auto stopped = [&] {
    // The shell may leave an empty line before its word about the job.
    std::vector<std::string> lines = Lines(tmux.Pane());
    lines.erase(std::remove(lines.begin(), lines.end(), ""), lines.end());
    return tmux.Format("#{alternate_on},#{cursor_flag}") == "0,1\n" && lines.size() == 3 &&
           lines[0] == "$ ova /G" && lines[1].rfind("[1]+", 0) == 0 &&
           lines[1].find("Stopped") != std::string::npos && lines[2] == "$";
  };
  ASSERT_TRUE(WaitFor(stopped, 10000))
      << "the shell has not its screen back: " << tmux.Format("#{alternate_on},#{cursor_flag}")
      << tmux.Pane();

  tmux.Type("'fg' Enter");
  ASSERT_TRUE(WaitFor(charted, 10000)) << "the chart is not drawn again: " << tmux.Pane();
  const std::string raw = modes();
  EXPECT_NE(raw.find("-icanon"), std::string::npos) << raw;
  EXPECT_NE(raw.find("-echo "), std::string::npos) << "typed keys would echo: " << raw;

  tmux.Type("x");
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::vector<std::string> lines = Lines(tmux.Pane());
        return tmux.Format("#{alternate_on}") == "0\n" && !lines.empty() && lines.back() == "$";
      },
      10000))
      << tmux.Pane();
  const size_t shown = Lines(tmux.Pane()).size();
  tmux.Type("'echo $?' Enter");
  ASSERT_TRUE(WaitFor([&] { return Lines(tmux.Pane()).size() == shown + 2; }, 5000)) << tmux.Pane();
  EXPECT_EQ(Lines(tmux.Pane())[shown], "0") << "the exit code";
}

}  // namespace

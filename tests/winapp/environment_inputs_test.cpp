// The OVAMETRIC_* inputs of a run taken from outside: a trace or snapshot named as a FIFO that
// nobody reads, a script that never ends or never comes, a desktop size that is no size. Each
// run either goes on or ends with the reason; none hangs, none fills the memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/scratch_folder.h"
#include "tests/support/run_program.h"

namespace {

const std::string kBuild = OVAMETRIC_BINARY_DIR;

using Variables = std::vector<std::pair<std::string, std::string>>;

ova_test::ProgramResult RunKova(const ScratchFolder& folder, const Variables& extra) {
  ova_test::ProgramRun run;
  run.variables = {{"OVAMETRIC_DISPLAY", "headless"},
                   {"OVAMETRIC_PC", "sample"},
                   {"XDG_CONFIG_HOME", folder.Path()},
                   {"XDG_RUNTIME_DIR", folder.Path()},
                   {"OVAMETRIC_TRACE", ""},
                   {"OVAMETRIC_SCRIPT", folder.Write("script.txt", "wait 12000\nstop\n")}};
  for (const auto& variable : extra) {
    for (auto& set : run.variables)
      if (set.first == variable.first)
        set.second = variable.second;
    if (std::none_of(run.variables.begin(), run.variables.end(),
                     [&](const auto& set) { return set.first == variable.first; }))
      run.variables.push_back(variable);
  }
  return ova_test::RunProgram(kBuild + "/kova", run);
}

TEST(EnvironmentInputs, AFifoThatNobodyReadsNeverHangsTheWindow) {
  ScratchFolder folder;
  const std::string fifo = folder.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The trace is off; the window runs its script to the end.
  const ova_test::ProgramResult traced = RunKova(folder, {{"OVAMETRIC_TRACE", fifo}});
  EXPECT_EQ(traced.failure, "");
  EXPECT_EQ(traced.exitCode, 0) << traced.error;
  // A script that no program writes is no script.
  const ova_test::ProgramResult scripted = RunKova(folder, {{"OVAMETRIC_SCRIPT", fifo}});
  EXPECT_EQ(scripted.failure, "");
  EXPECT_EQ(scripted.exitCode, 1);
  EXPECT_EQ(scripted.error, "kova: cannot read the script " + fifo + ": not a regular file\n");

  // The chart's snapshot is not written, and the run says so and ends.
  ova_test::ProgramRun chart;
  chart.arguments = {"/G"};
  chart.variables = {{"OVAMETRIC_PC", "sample"},
                     {"OVAMETRIC_DISPLAY", "headless"},
                     {"OVAMETRIC_TRACE", ""},
                     {"OVAMETRIC_SNAPSHOT", fifo}};
  chart.input = "x";
  const ova_test::ProgramResult ova = ova_test::RunProgram(ova_test::OvaPath(), chart);
  EXPECT_EQ(ova.failure, "");
  EXPECT_NE(ova.error.find("the snapshot " + fifo + " (OVAMETRIC_SNAPSHOT) cannot be written"),
            std::string::npos)
      << ova.error;
  struct stat node {};
  ASSERT_EQ(::lstat(fifo.c_str(), &node), 0);
  EXPECT_TRUE(S_ISFIFO(node.st_mode));
}

TEST(EnvironmentInputs, AScriptWithoutEndIsRefused) {
  ScratchFolder folder;
  const ova_test::ProgramResult zero = RunKova(folder, {{"OVAMETRIC_SCRIPT", "/dev/zero"}});
  EXPECT_EQ(zero.failure, "");
  EXPECT_EQ(zero.exitCode, 1);
  EXPECT_EQ(zero.error, "kova: cannot read the script /dev/zero: not a regular file\n");
  // A regular file past the limit is refused too, before it is read.
  const std::string big = folder.Write("big.txt", std::string((1u << 20) + 1, '#'));
  const ova_test::ProgramResult large = RunKova(folder, {{"OVAMETRIC_SCRIPT", big}});
  EXPECT_EQ(large.exitCode, 1);
  EXPECT_EQ(large.error, "kova: cannot read the script " + big + ": larger than 1048576 bytes\n");
}

TEST(EnvironmentInputs, ADesktopSizeIsAWholeSizeWithinTheLimitsOrRefused) {
  ScratchFolder folder;
  const struct {
    const char* value;
    bool accepted;
  } cases[] = {
      {"800x600", true},    {"200x150", true},
      {"4096x4096", true},  {"", true},  // unset: 640x480
      {"199x600", false},                // too narrow
      {"800x149", false},                // too low
      {"4097x600", false},               // too wide
      {"800", false},       {"800x", false},
      {"x600", false},      {"800x600x2", false},
      {"800X600", false},   {" 800x600", false},
      {"-800x600", false},  {"+800x600", false},
      {"800x600px", false}, {"99999999999999999999x600", false},  // past any int
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const ova_test::ProgramResult kova = RunKova(
        folder,
        {{"OVAMETRIC_DESKTOP", c.value}, {"OVAMETRIC_SCRIPT", folder.Write("s", "stop\n")}});
    EXPECT_EQ(kova.failure, "");
    if (c.accepted) {
      EXPECT_EQ(kova.exitCode, 0) << kova.error;
    } else {
      EXPECT_EQ(kova.exitCode, 1);
      EXPECT_EQ(kova.error,
                std::string("kova: OVAMETRIC_DESKTOP must be WIDTHxHEIGHT in pixels, 200 to 4096 "
                            "by 150 to 4096, not \"") +
                    c.value + "\"\n");
    }
  }
}

}  // namespace

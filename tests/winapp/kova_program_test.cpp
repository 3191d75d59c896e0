// kova and ovametric started as programs: where the window cannot open they say why on standard
// error and end with 1; ovametric without a display is the command-line edition.
#include <gtest/gtest.h>

#include <string>

#include "tests/dosedition/run_program.h"
#include "tests/platform/scratch_folder.h"

namespace {

const std::string kBuild = OVAMETRIC_BINARY_DIR;

ova_test::ProgramRun NoDisplay() {
  ova_test::ProgramRun run;
  run.variables = {{"DISPLAY", ""},
                   {"WAYLAND_DISPLAY", ""},
                   {"OVAMETRIC_DISPLAY", ""},
                   {"OVAMETRIC_PC", "sample"}};
  return run;
}

TEST(KovaProgram, WithoutADisplayItSaysSoAndEndsWithOne) {
  const ova_test::ProgramResult kova = ova_test::RunProgram(kBuild + "/kova", NoDisplay());
  EXPECT_EQ(kova.exitCode, 1) << kova.failure << kova.error;
  EXPECT_EQ(kova.error.rfind("kova: no display is available", 0), 0u) << kova.error;
  EXPECT_EQ(kova.output, "");

  // ovametric picks the command-line edition instead.
  const ova_test::ProgramResult ovametric =
      ova_test::RunProgram(kBuild + "/ovametric", NoDisplay());
  EXPECT_EQ(ovametric.exitCode, 0) << ovametric.failure << ovametric.error;
  EXPECT_NE(ovametric.output.find("SYSTEM"), std::string::npos) << ovametric.output;
}

TEST(KovaProgram, AMachineThatCannotBeReadIsNamedAndEndsWithOne) {
  ScratchFolder folder;
  ova_test::ProgramRun run;
  run.variables = {{"OVAMETRIC_DISPLAY", "headless"},
                   {"OVAMETRIC_PC", folder.Write("bad.pc", "[PC]\nDosVersion=x\n")}};
  const ova_test::ProgramResult kova = ova_test::RunProgram(kBuild + "/kova", run);
  EXPECT_EQ(kova.exitCode, 1) << kova.failure;
  EXPECT_NE(kova.error.find("bad.pc"), std::string::npos) << kova.error;
}

// Headless with a script, kova runs its refreshes and ends when the script does.
TEST(KovaProgram, HeadlessRunEndsWithTheScript) {
  ScratchFolder folder;
  ova_test::ProgramRun run;
  run.variables = {{"OVAMETRIC_DISPLAY", "headless"},
                   {"OVAMETRIC_PC", "sample"},
                   {"XDG_CONFIG_HOME", folder.Path()},
                   {"OVAMETRIC_SCRIPT", folder.Write("script.txt", "wait 25000\nstop\n")},
                   {"OVAMETRIC_TRACE", folder.File("trace.txt")}};
  const ova_test::ProgramResult kova = ova_test::RunProgram(kBuild + "/kova", run);
  EXPECT_EQ(kova.exitCode, 0) << kova.failure << kova.error;
  const std::string trace = folder.Read("trace.txt");
  EXPECT_NE(trace.find("timer\t1\t10000\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("killtimer\t1\n"), std::string::npos) << trace;
}

}  // namespace

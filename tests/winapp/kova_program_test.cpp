// kova and ovametric started as programs: where the window cannot open they say why on standard
// error and end with 1; ovametric without a display is the command-line edition, and answers
// --help and --version.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/platform/scratch_folder.h"
#include "tests/support/run_program.h"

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

// The version of the package, from the first line of its changelog: "ovametric (3.2.0) ...".
std::string PackageVersion() {
  std::ifstream in(std::string(OVAMETRIC_SOURCE_DIR) + "/data/debian/changelog");
  std::string line;
  std::getline(in, line);
  const size_t open = line.find('('), close = line.find(')');
  return open != std::string::npos && close > open ? line.substr(open + 1, close - open - 1) : "";
}

// Under its own name the program answers --help and --version on standard output, with or without
// a display; any other argument, and ova's own, still go to the edition.
TEST(KovaProgram, OvametricAnswersHelpAndVersion) {
  const std::string version = PackageVersion();
  ASSERT_FALSE(version.empty());
  ova_test::ProgramRun headless = NoDisplay();
  headless.variables.push_back({"OVAMETRIC_DISPLAY", "headless"});
  for (const ova_test::ProgramRun& display : {NoDisplay(), headless}) {
    ova_test::ProgramRun run = display;
    run.arguments = {"--version"};
    const ova_test::ProgramResult shown = ova_test::RunProgram(kBuild + "/ovametric", run);
    EXPECT_EQ(shown.exitCode, 0) << shown.error;
    EXPECT_EQ(shown.output, "ovametric " + version + "\n");
    EXPECT_EQ(shown.error, "");

    run.arguments = {"--help"};
    const ova_test::ProgramResult help = ova_test::RunProgram(kBuild + "/ovametric", run);
    EXPECT_EQ(help.exitCode, 0) << help.error;
    EXPECT_EQ(help.output.rfind("Usage: ovametric ", 0), 0u) << help.output;
    for (const char* named : {"--help", "--version", "kova", "ova /?", "ovametric(1)"})
      EXPECT_NE(help.output.find(named), std::string::npos) << named;
    EXPECT_EQ(help.error, "");
  }
  // ova keeps its DOS switches: --help is a bad switch there, answered with its usage.
  ova_test::ProgramRun run = NoDisplay();
  run.arguments = {"--help"};
  const ova_test::ProgramResult ova = ova_test::RunProgram(kBuild + "/ova", run);
  EXPECT_EQ(ova.exitCode, 1);
  EXPECT_EQ(ova.error.find("Usage: ovametric"), std::string::npos) << ova.error;
  EXPECT_NE(ova.error.find("Usage: OVA"), std::string::npos) << ova.error;
  // Given with more, --version is the edition's argument like any other.
  run.arguments = {"--version", "/G"};
  const ova_test::ProgramResult more = ova_test::RunProgram(kBuild + "/ovametric", run);
  EXPECT_NE(more.error.find("Usage: OVA"), std::string::npos) << more.error;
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

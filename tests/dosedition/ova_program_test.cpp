// The real `ova` executable on machine files: standard output, standard error and the exit code
// of whole runs, byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosedition/ova_in_process.h"
#include "tests/support/dev_full.h"
#include "tests/support/run_program.h"

namespace {

using ova_test::kBanner;
using ova_test::kDoubleRule;
using ova_test::kHeader;
using ova_test::kRule;
using ova_test::MachinePath;
using ova_test::OvaPath;
using ova_test::ProgramResult;
using ova_test::ProgramRun;

// Expected on standard error, while standard output holds the banner alone. A usage run ends with
// exit code 1, even for /?.
const std::string kUsage =
    "\nUsage: OVA [drive] | [/X=drives...] | [/D[=drive]] | [/G]\n\n"
    "       drive      - specified drive only\n"
    "       /X=drives  - exclude specified drives (eg. /X=CE)\n"
    "       /D=drive   - specified drive only\n"
    "       /D         - current drive only\n"
    "       no switch  - all hard drives\n"
    "       /G         - graphical display\n"
    "\nDrive types are identified by the following symbols:\n"
    "(#:network) (>:CD) (*:driver) (^:ram) (+:joined) (=:substituted) \n";
// Comes before kUsage on standard error: the conflict cases expect the two joined in this order.
const std::string kConflict =
    "\nERROR: /X may not be used with a single drive specification (go figure).\n";
// It has no newline of its own. When no drive can be charted, the error on standard output
// therefore begins with a carriage return, which takes it back to the start of this line.
const std::string kGettingInformation = "getting drive information...";

// The report of all drives: lines, then the Total line.
std::string AllDrives(const std::string& lines, const std::string& total) {
  // The drive lines bring their own newlines, but the total is passed without one. With no drives
  // the two single rules follow each other directly, as the "no drive at all" case expects.
  return kHeader + kRule + lines + kRule + total + "\n" + kDoubleRule;
}
// The report of one drive: its line, its OFFLINE line, or nothing.
std::string OneDrive(const std::string& line) {
  // A single drive has no Total line and no second single rule. An empty line still leaves the
  // header and both rules, with exit code 0 in the cases that use it.
  return kHeader + kRule + line + kDoubleRule;
}

// four_drives.pc
const std::string kA = "  A: FLOPPY             1.4 MB        0.7 MB     50.0%\n";
// The percentage is free space over total: 25.0 / 102.4 = 24.4%.
const std::string kC = "  C: SYSTEM           102.4 MB       25.0 MB     24.4%\n";
const std::string kD = "  D: DATAARC          100.0 MB        1.0 MB      1.0%\n";
// The label here is 11 characters long, the most a FAT volume label can have, and the size columns
// must still line up.
const std::string kE = "  E: ABCDEFGHIJK      100.0 MB       25.0 MB     25.0%\n";
// The first column holds the drive kind's symbol, here # for a network drive. A drive without a
// label leaves the name column blank.
const std::string kF = "# F:                  160.0 MB       80.0 MB     50.0%\n";
// A: is not part of the full report; it shows up only when named. The total sums the four lines:
// 102.4 + 100.0 + 100.0 + 160.0 = 462.4 MB, of which 131.0 MB is free, so 28.3%.
const std::string kAllFour =
    AllDrives(kC + kD + kE + kF, "  Total:              462.4 MB      131.0 MB     28.3%");

// kinds.pc
const std::string kKinds = AllDrives(
    "  C: LOCAL            100.0 MB       50.0 MB     50.0%\n"
    "# D: NETWORK          100.0 MB       50.0 MB     50.0%\n"
    "> E: CDROM             50.0 MB        0.0 MB      0.0%\n"
    "+ F: JOINED           100.0 MB       50.0 MB     50.0%\n"
    "= G: SUBST            100.0 MB       50.0 MB     50.0%\n"
    "* H: DRIVER           100.0 MB       50.0 MB     50.0%\n"
    "^ I: RAMDISK            4.0 MB        4.0 MB    100.0%\n"
    "  J: ODD              100.0 MB       50.0 MB     50.0%\n"
    "  K: FARAWAY          100.0 MB       50.0 MB     50.0%\n",  // beyond the last CDS entry
    "  Total:              754.0 MB      354.0 MB     46.9%");

// One run of the program. The machine is a file name that MachinePath resolves, and error is the
// whole of standard error, compared exactly.
struct OvaCase {
  const char* what;
  const char* machine;
  std::vector<std::string> arguments;
  std::string output;  // after the banner
  std::string error;
  int exitCode;
};

// Starts the executable as a child process, so options and machine state cannot carry over from
// one run to the next. The machine goes into OVAMETRIC_PC as given, so the caller passes a full
// path. The empty OVAMETRIC_DISPLAY keeps the /G cases from depending on a display set where the
// tests are run.
ProgramResult RunOva(const std::string& machine, const std::vector<std::string>& arguments) {
  ProgramRun run;
  run.arguments = arguments;
  run.variables = {{"OVAMETRIC_PC", machine}, {"OVAMETRIC_DISPLAY", ""}};
  return ova_test::RunProgram(OvaPath(), run);
}

// These checks do not stop the test, so one bad run shows its differences in output, error and
// exit code together and the rest of a table still runs. A non-empty failure concerns the running
// of the program itself, not what it printed.
void ExpectRun(const ProgramResult& result, const std::string& output, const std::string& error,
               int exitCode, const std::string& what) {
  EXPECT_EQ(result.failure, "") << what;
  EXPECT_EQ(result.output, output) << what;
  EXPECT_EQ(result.error, error) << what;
  EXPECT_EQ(result.exitCode, exitCode) << what;
}

TEST(OvaProgram, CommandLinesAndMachines) {
  const OvaCase cases[] = {
      // The command line, on four_drives.pc (current drive D:, no G:).
      {"no arguments", "four_drives.pc", {}, kAllFour, "", 0},
      {"a digit is ignored", "four_drives.pc", {"5"}, kAllFour, "", 0},
      {"/?", "four_drives.pc", {"/?"}, "", kUsage, 1},
      {"unknown switch", "four_drives.pc", {"-h"}, "", kUsage, 1},
      {"lone switch character", "four_drives.pc", {"/"}, "", kUsage, 1},
      {"usage ends the run where it stands", "four_drives.pc", {"c", "/Q", "/X=D"}, "", kUsage, 1},
      {"drive, then /X", "four_drives.pc", {"C:", "/X=D"}, "", kConflict + kUsage, 1},
      {"/X, then /D", "four_drives.pc", {"/X=D", "/D"}, "", kConflict + kUsage, 1},
      {"two /X options",
       "four_drives.pc",
       {"/x=ce", "-x:f"},
       AllDrives(kD, "  Total:              100.0 MB        1.0 MB      1.0%"),
       "",
       0},
      {"/XCE leaves out E: only",
       "four_drives.pc",
       {"/XCE"},
       AllDrives(kC + kD + kF, "  Total:              362.4 MB      106.0 MB     29.2%"),
       "",
       0},
      {"a digit ends the /X list",
       "four_drives.pc",
       {"/X=C1E"},
       AllDrives(kD + kE + kF, "  Total:              360.0 MB      106.0 MB     29.4%"),
       "",
       0},
      {"the last drive argument counts", "four_drives.pc", {"d", "e"}, OneDrive(kE), "", 0},
      {"/D: the current drive", "four_drives.pc", {"/D"}, OneDrive(kD), "", 0},
      {"/DRIVE: the current drive", "four_drives.pc", {"/DRIVE"}, OneDrive(kD), "", 0},
      {"/d:e", "four_drives.pc", {"/d:e"}, OneDrive(kE), "", 0},
      {"-D=E", "four_drives.pc", {"-D=E"}, OneDrive(kE), "", 0},
      {"c:\\ selects C:", "four_drives.pc", {"c:\\"}, OneDrive(kC), "", 0},
      {"A: only when named", "four_drives.pc", {"a"}, OneDrive(kA), "", 0},
      {"GRAPH selects G:, which is not there", "four_drives.pc", {"GRAPH"}, OneDrive(""), "", 0},
      // Standard output a pipe and no display chosen: no graphics mode, and /G ends without a
      // word (usage_chart_test.cpp has the chart itself).
      {"/G", "four_drives.pc", {"/G"}, kGettingInformation, "", 1},
      {"/graph with a drive", "four_drives.pc", {"e", "/graph"}, kGettingInformation, "", 1},

      // What the survey finds.
      {"OFFLINE lines",
       "offline.pc",
       {},
       AllDrives("  C:                  100.0 MB       10.0 MB     10.0%\n"
                 "> D: OFFLINE\n"
                 "# E: OFFLINE\n"
                 "^ F: OFFLINE\n"
                 "  G:                   50.0 MB       50.0 MB    100.0%\n"   // label search failed
                 "  I: LAST             100.0 MB      100.0 MB    100.0%\n",  // H: fails 36h
                 "  Total:              250.0 MB      160.0 MB     64.0%"),
       "",
       0},
      {"one offline drive", "offline.pc", {"D"}, OneDrive("> D: OFFLINE\n"), "", 0},
      {"one drive failing the free-space call", "offline.pc", {"h:"}, OneDrive(""), "", 0},
      {"offline drives leave /G nothing to chart",
       "offline.pc",
       {"/X=CGI", "/G"},
       kGettingInformation + "\rERROR: Drive not found!    \n",
       "",
       1},
      {"every drive kind", "kinds.pc", {}, kKinds, "", 0},
      {"volume files",
       "volume_files.pc",
       {},
       AllDrives("  C:                   29.3 MB        4.9 MB     16.7%\n"  // two Stacker files
                 "  D:                   78.1 MB       19.5 MB     25.0%\n"  // both kinds
                 "  E:                    0.0 MB        1.0 MB      0.0%\n"  // nothing usable
                 "  F:                    0.0 MB        0.0 MB      0.0%\n",
                 "  Total:              107.4 MB       25.4 MB     23.7%"),
       "",
       0},
      {"more free than usable",
       "more_free_than_usable.pc",
       {},
       AllDrives("  C:                   39.1 MB       48.8 MB    100.0%\n"
                 "  D:                    0.0 MB        4.0 MB      0.0%\n",
                 "  Total:               39.1 MB       52.8 MB    100.0%"),
       "",
       0},
      {"nothing usable anywhere",
       "more_free_than_usable.pc",
       {"/X=C"},
       AllDrives("  D:                    0.0 MB        4.0 MB      0.0%\n",
                 "  Total:                0.0 MB        4.0 MB      0.0%"),
       "",
       0},
      {"no list of lists",
       "no_list_of_lists.pc",
       {},
       kHeader + kRule + "  C: OFFLINE\n",
       "\nERROR: int 21,52 failed!\n",
       1},
      {"no drive at all",
       "no_drives.pc",
       {},
       AllDrives("", "  Total:                0.0 MB        0.0 MB      0.0%"),
       "",
       0},
      {"no drive for /G",
       "no_drives.pc",
       {"-g"},
       kGettingInformation + "\rERROR: Drive not found!    \n",
       "",
       1},
      {"past 4 GiB and past single precision",
       "large_drives.pc",
       {},
       AllDrives("  C: BIG             9600.0 MB     4800.0 MB     50.0%\n"
                 "  D: HUGE           2147483.7 MB    1073741.8 MB     50.0%\n"
                 "  E: HUGER          3221225.5 MB    1610612.8 MB     50.0%\n",
                 // The lines add up to 5378309.2; the single-precision sum lost 0.1.
                 "  Total:            5378309.1 MB    2689154.6 MB     50.0%"),
       "",
       0},
  };
  // The banner is expected in front of every case, usage and error runs included, so a case's
  // output lists only what follows it.
  for (const OvaCase& c : cases) {
    ExpectRun(RunOva(MachinePath(c.machine), c.arguments), kBanner + c.output, c.error, c.exitCode,
              c.what);
  }
}

// Runs the kinds.pc machine with its DOS version changed and expects the very same report. DOS 3
// has CDS entries of 81 bytes where later versions have 88, so a wrong entry size would misread
// the flags of the drives after the first.
TEST(OvaProgram, DriveKindsAreTheSameUnderDos3) {
  std::ifstream file(MachinePath("kinds.pc"));
  std::stringstream text;
  text << file.rdbuf();
  std::string dos3 = text.str();
  const size_t version = dos3.find("DosVersion=6.22");
  // Without this stop, a changed version line in kinds.pc would make replace throw on npos instead
  // of failing with a clear check.
  ASSERT_NE(version, std::string::npos);
  // 15 is the length of "DosVersion=6.22"; it must change along with the text searched for.
  dos3.replace(version, 15, "DosVersion=3.30");
  // The process id in the name keeps test processes that run at the same time from sharing a file.
  const std::string path =
      ::testing::TempDir() + "kinds_dos3_" + std::to_string(::getpid()) + ".pc";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program reads it.
  std::ofstream(path) << dos3;
  ExpectRun(RunOva(path, {}), kBanner + kKinds, "", 0, "DOS 3.30");
  // Reached after a mismatch too, since ExpectRun does not leave the test.
  std::remove(path.c_str());
}

// The machine is obtained before anything is printed, so standard output stays empty, without even
// the banner, and the reason goes to standard error.
TEST(OvaProgram, AMachineThatCannotBeHadEndsTheRunBeforeTheBanner) {
  const std::string missing = MachinePath("not_there.pc");
  ExpectRun(RunOva(missing, {}), "",
            "machine file " + missing + " cannot be read: No such file or directory\n", 1,
            "missing machine file");
}

TEST(OvaProgram, AReportThatCannotBeWrittenIsNoSuccess) {
  // The helper returns the reason the device cannot be used, or an empty string when it can.
  if (const std::string missing = test_support::DevFullMissing(); !missing.empty())
    GTEST_SKIP() << missing;
  ProgramRun run;
  // "sample" is a machine known by name, so it does not go through MachinePath.
  run.variables = {{"OVAMETRIC_PC", "sample"}};
  // Every write to /dev/full fails with ENOSPC. With buffered output the error may come up only at
  // the final flush, so the program has to check that as well before it reports success.
  run.outputFile = "/dev/full";
  const ProgramResult result = ova_test::RunProgram(OvaPath(), run);
  EXPECT_EQ(result.failure, "");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.error, "ova: standard output: No space left on device\n");
}

// Started without standard output (and input), the report must not land in the first file the
// program opens, which on this computer is a worker's socket: it fails as a closed stream does.
TEST(OvaProgram, AReportWithoutStandardOutputIsNoSuccess) {
  struct ClosedCase {
    const char* machine;
    // The descriptors the child starts without: 0 is standard input, 1 standard output.
    std::vector<int> closed;
  };
  // A newly opened file gets the lowest free descriptor. With only 1 closed, the first file opened
  // would become standard output; with 0 and 1 closed it would be the second, so guarding the
  // first open alone is not enough.
  const ClosedCase cases[] = {
      {"sample", {1}},
      {"host", {1}},
      {"host", {0, 1}},
  };
  for (const ClosedCase& c : cases) {
    ProgramRun run;
    run.variables = {{"OVAMETRIC_PC", c.machine}};
    run.closed = c.closed;
    const ProgramResult result = ova_test::RunProgram(OvaPath(), run);
    const std::string what =
        std::string(c.machine) + " without " + std::to_string(c.closed.size()) + " descriptor(s)";
    EXPECT_EQ(result.failure, "") << what;
    EXPECT_EQ(result.exitCode, 1) << what;
    // This is the text for EBADF, the error of writing to a closed descriptor.
    EXPECT_EQ(result.error, "ova: standard output: Bad file descriptor\n") << what;
  }
}

// The report in the locale's character set: the glyphs of code page 437 in UTF-8 when the locale
// says UTF-8, to a terminal, a pipe and a file alike; the bytes as they are in any other locale.
TEST(OvaProgram, TheReportIsInTheLocalesCharacterSetOnEveryOutput) {
  // Only the two rule characters need translating, as the rest of the expected report is ASCII.
  // Each becomes three bytes, so a rule of 56 bytes grows to 168. Another glyph in the expected
  // text would need its own branch, or its single byte would pass through unchanged.
  auto utf8 = [](const std::string& cp437) {
    std::string text;
    for (char c : cp437) {
      if (c == '\xC4')
        text += "\xE2\x94\x80";  // U+2500
      else if (c == '\xCD')
        text += "\xE2\x95\x90";  // U+2550
      else
        text += c;
    }
    return text;
  };
  // The percentages come from unrounded sizes: G: shows 4.0 of 4.1 MB, which would give 97.6%, yet
  // the line says 96.9%.
  const std::string cp437 =
      kBanner + AllDrives(
                    "  C: SYSTEM          8384.0 MB     2669.3 MB     31.8%\n"
                    "  D: DATA            1680.0 MB      659.7 MB     39.3%\n"
                    "  E: SCRATCH        40000.0 MB    19595.0 MB     49.0%\n"
                    "* F: PACKED           800.0 MB      302.5 MB     37.8%\n"
                    "^ G:                    4.1 MB        4.0 MB     96.9%\n"
                    "> H: CONCERT          665.6 MB        0.0 MB      0.0%\n"
                    "# N: SERVER         256000.0 MB    79012.3 MB     30.9%\n",
                    "  Total:            307533.7 MB    102242.8 MB     33.2%");
  enum class Output { kPipe, kFile, kTerminal };
  struct LocaleCase {
    std::vector<std::pair<std::string, std::string>> locale;
    bool utf8;
  };
  // LC_ALL outranks LC_CTYPE, which outranks LANG, and an empty value counts as not set. So
  // LC_ALL=C keeps the plain bytes although LANG says UTF-8, while LC_CTYPE=C.UTF-8 wins over
  // LANG=C.
  const LocaleCase locales[] = {
      {{{"LC_ALL", "C.UTF-8"}}, true},
      {{{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", "C.UTF-8"}}, true},
      {{{"LC_ALL", ""}, {"LC_CTYPE", "C.UTF-8"}, {"LANG", "C"}}, true},
      {{{"LC_ALL", "C"}, {"LANG", "C.UTF-8"}}, false},
      {{{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", ""}}, false},
  };
  // On a terminal the run begins by saving the terminal's cursor (DECSC), as on this computer.
  const std::string saved =
      "\x1b"
      "7";
  for (const LocaleCase& l : locales) {
    // The terminal comes last, so the pipe and the file have been checked for the first locale
    // before a missing pseudo-terminal can end the test.
    for (const Output output : {Output::kPipe, Output::kFile, Output::kTerminal}) {
      ProgramRun run;
      run.variables = l.locale;
      run.variables.push_back({"OVAMETRIC_PC", "sample"});
      // The cursor is saved only on a terminal type that can do so; under TERM=dumb the expected
      // prefix would be missing.
      run.variables.push_back({"TERM", "xterm"});
      if (output == Output::kFile)
        run.outputFile = ::testing::TempDir() + "ova_locale_" + std::to_string(::getpid());
      run.outputToTerminal = output == Output::kTerminal;
      std::string what;
      for (const auto& [name, value] : l.locale) what += name + "=" + value + " ";
      what += output == Output::kPipe   ? "into a pipe"
              : output == Output::kFile ? "into a file"
                                        : "on a terminal";
      const ProgramResult result = ova_test::RunProgram(OvaPath(), run);
      // Removed before the skip and the checks below, so neither leaves the file behind.
      if (!run.outputFile.empty())
        std::remove(run.outputFile.c_str());
      // The skip returns from the whole test, not just from this round of the loop.
      if (result.failure.rfind("openpty failed", 0) == 0)
        GTEST_SKIP() << "no pseudo-terminal to be had here: " << result.failure;
      const std::string report = l.utf8 ? utf8(cp437) : cp437;
      // The cursor sequence is put in front of the finished report, since it belongs to the
      // terminal and is the same in either character set.
      ExpectRun(result, output == Output::kTerminal ? saved + report : report, "", 0, what);
    }
  }
}

// Ctrl-C while drive C: is being surveyed: each DOS call about it takes 1.5 s, and the signal is
// sent as soon as the program has its handler in place.
TEST(OvaProgram, SigintDuringTheSurveyAbortsTheRun) {
  ProgramRun run;
  run.variables = {{"OVAMETRIC_PC", MachinePath("slow_drive.pc")}};
  // The callback can be called many times during the run; this flag limits it to one signal.
  bool sent = false;
  run.whileRunning = [&sent](pid_t pid) {
    // Before the handler is in place SIGINT would have its default effect and kill the process,
    // with no message and no exit code of its own.
    if (!sent && ova_test::CatchesSignal(pid, "ova", SIGINT)) {
      ::kill(pid, SIGINT);
      sent = true;
    }
  };
  const ProgramResult result = ova_test::RunProgram(OvaPath(), run);
  // If the program ended before the signal went out, the checks below would say nothing about an
  // abort.
  ASSERT_TRUE(sent);
  EXPECT_EQ(result.failure, "");
  EXPECT_EQ(result.error, "\nUser Aborted!\n");
  // The handler lets the program end by itself with code 1 instead of dying from the signal.
  EXPECT_EQ(result.exitCode, 1);
  // Whatever was printed before the break stays: a beginning of the report, never a drive line.
  const std::string begun = kBanner + kHeader + kRule;
  // The break may come at any point of the printing, so any prefix of the opening passes, even an
  // empty one. Output longer than the opening fails, because substr then yields just the opening,
  // which is shorter than what was printed.
  EXPECT_EQ(begun.substr(0, result.output.size()), result.output);
}

}  // namespace

// The window on a real X display tells the desktop's notification service, over a session bus of
// the test's own, when a drive is low on space: once, with its texts, the program's name and
// icon; not at all with Notify=0; and without a bus it goes on without a word.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

namespace {

namespace fs = std::filesystem;
using test_support::Child;
using test_support::ReadFile;
using test_support::Spawn;

const fs::path kBuild = OVAMETRIC_BINARY_DIR;

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(file));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

size_t Count(const fs::path& trace, const std::string& kind) {
  size_t n = 0;
  for (const std::string& line : Lines(trace)) n += line.rfind(kind + "\t", 0) == 0 ? 1 : 0;
  return n;
}

class DesktopNoticesSdl : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ovametric-notices-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "runtime");
    fs::create_directories(folder_ / "config" / "ovametric");
    fs::permissions(folder_ / "runtime", fs::perms::owner_all);
    // C: 50 of 500 megabytes free, under its limit of 100 from the first survey on.
    std::ofstream(folder_ / "pc.pc") << "[PC]\nDosVersion=6.22\n[C]\nSectorsPerCluster=2000\n"
                                        "TotalClusters=500\nFreeClusters=50\n";
    // Three refreshes, a second apart, then the program ends.
    std::ofstream(folder_ / "script.txt") << "wait 3200\nstop\n";
    std::string why;
    if (test_support::FindProgram("dbus-run-session").empty())
      GTEST_SKIP() << "dbus-run-session is not installed (scripts/setup.sh installs it)";
    if (!x_.Start(640, 480, &why))
      GTEST_SKIP() << why << "; notices from a real display are not tested";
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs kova on the X server with `ini`; under a session bus of its own with the tests'
  // notification service when `bus` is set. Answers kova's standard error.
  std::string RunKova(const std::string& ini, bool bus) {
    std::ofstream(folder_ / "config" / "ovametric" / "KOVA.INI") << ini;
    fs::remove(trace());
    fs::remove(record());
    const std::vector<std::string> environment = {
        "DISPLAY=" + x_.Display(),
        "OVAMETRIC_DISPLAY=",
        "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(),
        "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
        "DBUS_SESSION_BUS_ADDRESS=",
        "OVAMETRIC_PC=" + (folder_ / "pc.pc").string(),
        "OVAMETRIC_SCRIPT=" + (folder_ / "script.txt").string(),
        "OVAMETRIC_TRACE=" + trace().string(),
        "SDL_AUDIODRIVER=dummy",
        "ASAN_OPTIONS=detect_leaks=0",
        "SERVER=" + (kBuild / "tests" / "notification_server").string(),
        "RECORD=" + record().string(),
        "KOVA=" + (kBuild / "kova").string()};
    std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$KOVA\" 2>\"$RECORD.err\""};
    if (bus)
      argv = {test_support::FindProgram("dbus-run-session"), "--", "/bin/sh", "-c",
              "\"$SERVER\" \"$RECORD\" & "
              "until grep -q ready \"$RECORD\" 2>/dev/null; do sleep 0.05; done; "
              "\"$KOVA\" 2>\"$RECORD.err\"; code=$?; kill $!; exit $code"};
    Child kova;
    Spawn(&kova, argv, environment, folder_ / "run.log");
    EXPECT_TRUE(kova.Exited(60000)) << ReadFile(folder_ / "run.log");
    EXPECT_TRUE(WIFEXITED(kova.status) && WEXITSTATUS(kova.status) == 0)
        << kova.status << ReadFile(folder_ / "run.log");
    return ReadFile(record().string() + ".err");
  }
  fs::path trace() const { return folder_ / "kova.trace"; }
  fs::path record() const { return folder_ / "notices.txt"; }

  fs::path folder_;
  test_support::VirtualX x_;
};

TEST_F(DesktopNoticesSdl, ADriveUnderItsLimitIsToldOnceThroughTheSessionBus) {
  const std::string error = RunKova("[KOVA]\nUpdateRate=1\nFreeC=100\n", true);
  EXPECT_EQ(error, "");
  EXPECT_GE(Count(trace(), "beep"), 2u) << "the bell rang at the refreshes: " << ReadFile(trace());
  const std::vector<std::string> expected = {
      "ready", "Ovametric\tovametric\tC: is low on space\t50.0 MB free, limit 100 MB\tovametric"};
  EXPECT_EQ(Lines(record()), expected);
}

TEST_F(DesktopNoticesSdl, NoneWithNotifyOffAndNoWordWithoutABus) {
  EXPECT_EQ(RunKova("[KOVA]\nUpdateRate=1\nFreeC=100\nNotify=0\n", true), "");
  EXPECT_GE(Count(trace(), "beep"), 2u) << ReadFile(trace());
  EXPECT_EQ(Lines(record()), std::vector<std::string>{"ready"});

  // No session bus at all: the notice is traced, nothing is said and the window goes on.
  EXPECT_EQ(RunKova("[KOVA]\nUpdateRate=1\nFreeC=100\n", false), "");
  EXPECT_EQ(Count(trace(), "notice"), 1u) << ReadFile(trace());
  EXPECT_GE(Count(trace(), "beep"), 2u) << ReadFile(trace());
}

}  // namespace

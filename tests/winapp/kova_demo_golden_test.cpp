// The demonstration program driven headless by a script, its snapshots compared with reviewed
// golden pictures. A missing golden picture is written and the test fails until it is reviewed
// and committed; a mismatch writes NAME-ACTUAL.png beside the golden one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gdi/surface.h"
#include "resources/resource_ids.h"
#include "tests/support/script_lines.h"

namespace fs = std::filesystem;
using test_support::MenuItem;

namespace {

// Golden pictures live in the source tree, so one written by a failing run lands where it can be
// committed, while the program under test comes from the build tree.
const fs::path kGolden = fs::path(OVAMETRIC_SOURCE_DIR) / "tests" / "golden";
const fs::path kDemo = fs::path(OVAMETRIC_BINARY_DIR) / "tests" / "kova_demo";

// The process id in the name keeps test processes that run at the same time apart. Removing the
// folder first clears what an earlier run with the same id left behind.
fs::path FreshFolder(const std::string& name) {
  const fs::path folder =
      fs::temp_directory_path() / ("ovametric-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Returns the program's exit status, or -1 when the shell itself did not exit normally. A run cut
// off by `timeout` gives 124, so a hang also shows as nonzero. The paths stand in single quotes
// and must not contain one; `arguments` is unquoted, so the shell splits it into words.
int RunDemo(const fs::path& folder, const std::string& script, const std::string& arguments) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before the program starts.
  std::ofstream(folder / "script.txt") << script;
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY OVAMETRIC_DISPLAY=headless "
      "OVAMETRIC_SCRIPT='" +
      (folder / "script.txt").string() + "' timeout 60 '" + kDemo.string() + "' " + arguments +
      " > '" + (folder / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ASSERT and FAIL return from this function only, so the caller's loop goes on and one run reports
// every picture that is missing or differs.
void CompareWithGolden(const fs::path& actualFile, const std::string& name) {
  platform::gdi::Surface actual;
  ASSERT_TRUE(platform::gdi::ReadPng(actualFile.string(), &actual)) << actualFile;
  const fs::path golden = kGolden / (name + ".png");
  const fs::path mismatch = kGolden / (name + "-ACTUAL.png");
  // Removing the old copy first means that a -ACTUAL.png found after the comparison comes from
  // this run.
  fs::remove(mismatch);
  platform::gdi::Surface expected;
  if (!platform::gdi::ReadPng(golden.string(), &expected)) {
    fs::create_directories(kGolden);
    fs::copy_file(actualFile, golden, fs::copy_options::overwrite_existing);
    FAIL() << "no golden picture " << golden << ": written now; review it and commit it";
  }
  // The sizes are compared as well as the pixels: a 20 x 10 and a 10 x 20 picture of one colour
  // both hold 200 equal pixels.
  const bool same = expected.width == actual.width && expected.height == actual.height &&
                    expected.pixels == actual.pixels;
  if (!same) {
    fs::copy_file(actualFile, mismatch, fs::copy_options::overwrite_existing);
    FAIL() << name << " differs from its golden picture; see " << mismatch;
  }
}

TEST(DemoGolden, MenuBarMinimizedRestoredAndAMessageBox) {
  ASSERT_TRUE(fs::exists(kDemo)) << kDemo;
  const fs::path folder = FreshFolder("demo-golden");
  const std::string script =
      "wait 500\n"
      "snapshot menubar.png\n"
      "minimize\n"
      "wait 1000\n"
      "snapshot minimized.png   # the blink timer has put the alarm caption under the icon\n"
      "restore\n"
      "wait 100\n"
      "snapshot restored.png\n" +
      MenuItem(IDM_ABOUT) +
      "snapshot message_box.png\n"
      "key Enter\n"
      "stop\n";
  // A failure here returns before the folder is removed, so out.txt stays for inspection.
  ASSERT_EQ(RunDemo(folder, script, "--log"), 0);
  std::ifstream out(folder / "out.txt");
  const std::string log((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("size 1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("destroy 0\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("script line"), std::string::npos) << log;
  for (const char* name : {"menubar", "minimized", "restored", "message_box"}) {
    SCOPED_TRACE(name);
    CompareWithGolden(folder / (std::string(name) + ".png"), std::string("kova_demo_") + name);
  }
  fs::remove_all(folder);
}

TEST(DemoGolden, RefreshTimerRunsOnTheVirtualClockAndExitCommandEnds) {
  const fs::path folder = FreshFolder("demo-clock");
  // The last wait matters only if Exit fails to end the program: the clock would then run on to 70
  // s and "refresh 6" would appear at 12 s.
  ASSERT_EQ(RunDemo(folder, "wait 10000\n" + MenuItem(IDM_EXIT) + "wait 60000\n", "--log"), 0);
  std::ifstream out(folder / "out.txt");
  const std::string log((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  // A refresh every 2 s: five in ten seconds, then Exit ends the program at once.
  EXPECT_NE(log.find("refresh 5\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("refresh 6\n"), std::string::npos) << log;
  EXPECT_NE(log.find("command " + std::to_string(IDM_EXIT) + "\ndestroy 0\n"), std::string::npos)
      << log;
  fs::remove_all(folder);
}

TEST(DemoGolden, WithoutADisplayTheProgramSaysSoAndEnds) {
  const fs::path folder = FreshFolder("demo-nodisplay");
  // RunDemo always selects the headless display, so the command is built here, and
  // OVAMETRIC_DISPLAY is unset in case the environment carries it.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u OVAMETRIC_DISPLAY '" +
                              kDemo.string() + "' > '" + (folder / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream out(folder / "out.txt");
  const std::string log((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("no display is available"), std::string::npos) << log;
  fs::remove_all(folder);
}

}  // namespace

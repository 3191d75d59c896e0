// The demonstration program started twice under the SDL2 display on a virtual X server: the
// second start is refused and brings the first window back from minimized to the front. A
// screenshot of the real X screen is saved for review in build/tests/screenshots/.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/surface.h"
#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDemo = fs::path(OVAMETRIC_BINARY_DIR) / "tests" / "kova_demo";

using test_support::Child;
using test_support::ReadFile;
using test_support::Spawn;
using test_support::WaitFor;

TEST(DemoSdl, SecondStartIsRefusedAndBringsTheFirstWindowBack) {
  test_support::VirtualX server;
  std::string why;
  if (!server.Start(800, 600, &why))
    GTEST_SKIP() << why << "; the SDL2 display is not tested";
  ASSERT_TRUE(fs::exists(kDemo)) << kDemo;
  const fs::path folder = fs::temp_directory_path() / ("ovametric-sdl-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "runtime");
  fs::permissions(folder / "runtime", fs::perms::owner_all);
  const std::string display = server.Display();
  // Under the sanitizers the leak check is left to the in-process tests: what the host's SDL2,
  // X and D-Bus libraries keep for the life of the process is not ours to free.
  const std::vector<std::string> environment = {"DISPLAY=" + display, "OVAMETRIC_DISPLAY=sdl",
                                                "XDG_RUNTIME_DIR=" + (folder / "runtime").string(),
                                                "SDL_AUDIODRIVER=dummy",
                                                "ASAN_OPTIONS=detect_leaks=0"};

  std::ofstream(folder / "first.txt") << "wait 5000\nstop\n";
  std::ofstream(folder / "second.txt") << "wait 500\nkey Enter\n";
  Child first;
  std::vector<std::string> firstEnv = environment;
  firstEnv.push_back("OVAMETRIC_SCRIPT=" + (folder / "first.txt").string());
  Spawn(&first, {kDemo.string(), "--minimized", "--log"}, firstEnv, folder / "first.log");
  ASSERT_TRUE(WaitFor(
      [&] { return ReadFile(folder / "first.log").find("ready") != std::string::npos; }, 10000))
      << ReadFile(folder / "first.log");
  ASSERT_NE(ReadFile(folder / "first.log").find("size 1\n"), std::string::npos)
      << "the first window starts minimized";

  Child second;
  std::vector<std::string> secondEnv = environment;
  secondEnv.push_back("OVAMETRIC_SCRIPT=" + (folder / "second.txt").string());
  Spawn(&second, {kDemo.string(), "--log"}, secondEnv, folder / "second.log");
  ASSERT_TRUE(second.Exited(20000)) << ReadFile(folder / "second.log");
  ASSERT_TRUE(WIFEXITED(second.status));
  const std::string secondLog = ReadFile(folder / "second.log");
  EXPECT_EQ(WEXITSTATUS(second.status), 0) << secondLog;
  EXPECT_NE(secondLog.find("refused: a previous instance is running"), std::string::npos)
      << secondLog;
  EXPECT_EQ(secondLog.find("ready"), std::string::npos) << "the second copy makes no window";

  // The first window was restored from minimized and given the focus.
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::string log = ReadFile(folder / "first.log");
        const size_t minimized = log.find("size 1\n");
        return minimized != std::string::npos &&
               log.find("size 0\n", minimized) != std::string::npos &&
               log.find("focus 1\n", minimized) != std::string::npos;
      },
      5000))
      << ReadFile(folder / "first.log");

  // A picture of the real screen, for review.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  if (!test_support::FindProgram("xwd").empty()) {
    platform::gdi::Surface screen;
    ASSERT_TRUE(test_support::ScreenshotX(display, (folder / "screen.xwd").string(), &screen));
    int menuWhite = 0, face = 0;
    for (uint32_t p : screen.pixels) {
      menuWhite += p == 0xFFFFFF ? 1 : 0;
      face += p == 0xC0C0C0 ? 1 : 0;
    }
    EXPECT_GT(menuWhite, 2000) << "the menu bar shows on the X screen";
    EXPECT_GT(face, 20000) << "the grey client area shows on the X screen";
    const fs::path shots = fs::path(OVAMETRIC_BINARY_DIR) / "tests" / "screenshots";
    fs::create_directories(shots);
    EXPECT_TRUE(platform::gdi::WritePng(screen, (shots / "kova_demo_sdl.png").string()));
  } else {
    std::printf("xwd is not installed: no screenshot saved\n");
  }
  EXPECT_TRUE(first.Exited(15000)) << "the first copy ends with its script";
  if (first.pid < 0) {
    EXPECT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0)
        << ReadFile(folder / "first.log");
    EXPECT_NE(ReadFile(folder / "first.log").find("destroy 0\n"), std::string::npos);
  }
  fs::remove_all(folder);
}

}  // namespace

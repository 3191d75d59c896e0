// kova started as a new user starts it, under the SDL2 display on a virtual X server with the
// sample PC: a screenshot of the real X screen after two refreshes is saved for review in
// build/tests/screenshots/; a second kova is refused and brings the first window back from
// minimized to the front; when the X server goes away, kova ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

const fs::path kKova = fs::path(OVAMETRIC_BINARY_DIR) / "kova";

using test_support::Child;
using test_support::ReadFile;
using test_support::Spawn;
using test_support::WaitFor;

// The lines of a trace file of one kind, each as its fields after the kind.
std::vector<std::string> TraceOf(const fs::path& trace, const std::string& kind) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(trace));
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, kind.size() + 1, kind + "\t") == 0)
      lines.push_back(line.substr(kind.size() + 1));
  return lines;
}

TEST(KovaSdl, TwoRefreshesOnTheScreenAndASecondStartRefused) {
  ASSERT_TRUE(fs::exists(kKova)) << kKova;
  const fs::path folder = fs::temp_directory_path() / ("ovametric-sdl-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "runtime");
  fs::create_directories(folder / "config" / "ovametric");
  fs::permissions(folder / "runtime", fs::perms::owner_all);
  // A refresh every second, so that two have run after a little more than two.
  std::ofstream(folder / "config" / "ovametric" / "KOVA.INI") << "[KOVA]\nUpdateRate=1\n";

  test_support::VirtualX x;
  std::string why;
  if (!x.Start(800, 600, &why))
    GTEST_SKIP() << why << "; the SDL2 display is not tested";
  const std::string display = x.Display();
  // Under the sanitizers the leak check is left to the in-process tests: what the host's SDL2,
  // X and D-Bus libraries keep for the life of the process is not ours to free.
  // OVAMETRIC_DISPLAY is left empty: the display a new user gets, SDL2 on the X server.
  const std::vector<std::string> environment = {"DISPLAY=" + display,
                                                "OVAMETRIC_DISPLAY=",
                                                "XDG_RUNTIME_DIR=" + (folder / "runtime").string(),
                                                "XDG_CONFIG_HOME=" + (folder / "config").string(),
                                                "OVAMETRIC_PC=sample",
                                                "SDL_AUDIODRIVER=dummy",
                                                "ASAN_OPTIONS=detect_leaks=0"};

  // The first copy: minimized after two refreshes; it then runs until it is told to end, so
  // that the second copy may take as long as it needs to start.
  std::ofstream(folder / "first.txt") << "wait 2600\nminimize\n";
  std::ofstream(folder / "second.txt") << "wait 500\nkey Enter\n";
  const fs::path firstTrace = folder / "first.trace";
  Child first;
  std::vector<std::string> firstEnv = environment;
  firstEnv.push_back("OVAMETRIC_SCRIPT=" + (folder / "first.txt").string());
  firstEnv.push_back("OVAMETRIC_TRACE=" + firstTrace.string());
  Spawn(&first, {kKova.string()}, firstEnv, folder / "first.log");
  ASSERT_TRUE(WaitFor([&] { return TraceOf(firstTrace, "timer").size() == 2; }, 20000))
      << ReadFile(folder / "first.log");
  EXPECT_EQ(TraceOf(firstTrace, "timer")[0], "1\t1000") << "the interval from KOVA.INI";

  // Minimized, the window sits at its icon's place (the last place line); the second copy
  // brings it back to the place before.
  std::vector<std::string> places;
  ASSERT_TRUE(WaitFor(
      [&] {
        places = TraceOf(firstTrace, "window");
        int left = 0, top = 0, right = 0, bottom = 0;
        return places.size() >= 2 &&
               std::sscanf(places.back().c_str(), "%d\t%d\t%d\t%d", &left, &top, &right, &bottom) ==
                   4 &&
               right - left <= 64;
      },
      20000))
      << ReadFile(firstTrace);
  const std::string normal = places[places.size() - 2];
  Child second;
  std::vector<std::string> secondEnv = environment;
  // The second copy rings its bell through whatever sound this computer has, as a user's would.
  std::erase(secondEnv, std::string("SDL_AUDIODRIVER=dummy"));
  secondEnv.push_back("OVAMETRIC_SCRIPT=" + (folder / "second.txt").string());
  secondEnv.push_back("OVAMETRIC_TRACE=" + (folder / "second.trace").string());
  Spawn(&second, {kKova.string()}, secondEnv, folder / "second.log");
  ASSERT_TRUE(second.Exited(30000)) << ReadFile(folder / "second.log");
  ASSERT_TRUE(WIFEXITED(second.status));
  EXPECT_EQ(WEXITSTATUS(second.status), 0) << ReadFile(folder / "second.log");
  EXPECT_EQ(TraceOf(folder / "second.trace", "messagebox"),
            std::vector<std::string>{"Application is Already Running"});
  EXPECT_EQ(TraceOf(folder / "second.trace", "beep"), std::vector<std::string>{"0"});
  // The bell with or without a sound card: nothing from the sound library on standard error.
  EXPECT_EQ(ReadFile(folder / "second.log").find("ALSA lib"), std::string::npos)
      << ReadFile(folder / "second.log");
  EXPECT_TRUE(TraceOf(folder / "second.trace", "timer").empty())
      << "the second copy makes no window";
  ASSERT_TRUE(WaitFor([&] { return TraceOf(firstTrace, "window").back() == normal; }, 20000))
      << "the first window is restored: " << ReadFile(firstTrace);
  EXPECT_EQ(TraceOf(firstTrace, "caption").back(), "Ovametric");

  // A picture of the real screen, the window back in front after its refreshes, for review:
  // taken again until the X screen shows the restored window.
  platform::gdi::Surface screen;
  bool taken = false;
  int menuWhite = 0, face = 0;
  WaitFor(
      [&] {
        taken = test_support::ScreenshotX(display, (folder / "screen.xwd").string(), &screen);
        menuWhite = face = 0;
        for (uint32_t p : screen.pixels) {
          menuWhite += p == 0xFFFFFF ? 1 : 0;
          face += p == 0xC0C0C0 ? 1 : 0;
        }
        return !taken || (menuWhite > 2000 && face > 20000);
      },
      10000);
  if (taken) {
    EXPECT_GT(menuWhite, 2000) << "the menu bar shows on the X screen";
    EXPECT_GT(face, 20000) << "the grey client area shows on the X screen";
    const fs::path shots = fs::path(OVAMETRIC_BINARY_DIR) / "tests" / "screenshots";
    fs::create_directories(shots);
    EXPECT_TRUE(platform::gdi::WritePng(screen, (shots / "kova_sdl.png").string()));
  } else {
    std::printf("xwd is not installed or failed: no screenshot saved\n");
  }

  // Ended as a session ends it, the first copy closes its window and its timers.
  ::kill(first.pid, SIGTERM);
  ASSERT_TRUE(first.Exited(20000)) << "the first copy ends when told to";
  EXPECT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0)
      << ReadFile(folder / "first.log");
  EXPECT_EQ(TraceOf(firstTrace, "killtimer").size(), 2u) << "destroyed with its timers";
  fs::remove_all(folder);
}

// The X server ends under a running kova (the session logs out): kova ends with an error
// instead of spinning for ever on the dead connection.
TEST(KovaSdl, EndsWhenItsXServerGoes) {
  ASSERT_TRUE(fs::exists(kKova)) << kKova;
  const fs::path folder =
      fs::temp_directory_path() / ("ovametric-sdl-gone-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "runtime");
  fs::create_directories(folder / "config");
  fs::permissions(folder / "runtime", fs::perms::owner_all);
  auto x = std::make_unique<test_support::VirtualX>();
  std::string why;
  if (!x->Start(800, 600, &why))
    GTEST_SKIP() << why << "; the SDL2 display is not tested";
  const fs::path trace = folder / "kova.trace";
  Child kova;
  Spawn(
      &kova, {kKova.string()},
      {"DISPLAY=" + x->Display(),
       "OVAMETRIC_DISPLAY=", "XDG_RUNTIME_DIR=" + (folder / "runtime").string(),
       "XDG_CONFIG_HOME=" + (folder / "config").string(), "OVAMETRIC_PC=sample",
       "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0", "OVAMETRIC_TRACE=" + trace.string()},
      folder / "kova.log");
  ASSERT_TRUE(WaitFor([&] { return !TraceOf(trace, "timer").empty(); }, 10000))
      << ReadFile(folder / "kova.log");
  x.reset();  // the X server is stopped
  ASSERT_TRUE(kova.Exited(10000)) << "kova still runs without its X server";
  ASSERT_TRUE(WIFEXITED(kova.status)) << "signal " << WTERMSIG(kova.status);
  EXPECT_EQ(WEXITSTATUS(kova.status), 1);
  EXPECT_NE(ReadFile(folder / "kova.log").find("kova: the connection to the X display was lost"),
            std::string::npos)
      << ReadFile(folder / "kova.log");
  fs::remove_all(folder);
}

}  // namespace

// The /G chart in a real window: `ova` under the SDL2 display on a virtual X server. The window
// shows exactly the picture the headless screen draws, and Ctrl-C while it waits ends the run as
// on a DOS screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "tests/support/golden_image.h"
#include "tests/support/run_program.h"
#include "tests/support/trace_file.h"
#include "tests/support/x_server.h"

namespace {

// The window's picture at the centre of the X screen, as SDL places it without a window manager.
bool WindowShowsGolden(const std::string& display, const std::string& scratch,
                       const platform::gdi::Surface& golden) {
  platform::gdi::Surface screen;
  if (!test_support::ScreenshotX(display, scratch, &screen))
    return false;
  const int left = (screen.width - golden.width) / 2, top = (screen.height - golden.height) / 2;
  for (int y = 0; y < golden.height; ++y)
    for (int x = 0; x < golden.width; ++x)
      if (!screen.Contains(left + x, top + y) || screen.At(left + x, top + y) != golden.At(x, y))
        return false;
  return true;
}

// What ends the wait: Ctrl-C in the terminal that started `ova`, a key in the window, or Ctrl+C
// typed into the window.
TEST(ChartSdl, TheWindowShowsTheChartAndItsKeyOrCtrlCEndsTheWait) {
  if (test_support::FindProgram("xwd").empty())
    GTEST_SKIP() << "xwd is not installed (scripts/packages/window.txt); the window is not seen";
  test_support::VirtualX x;
  std::string why;
  if (!x.Start(800, 600, &why))
    GTEST_SKIP() << why << "; the SDL2 window of the chart is not tested";
  platform::gdi::Surface golden;
  ASSERT_TRUE(platform::gdi::ReadPng(test_support::GoldenPath("ova_chart_one_drive"), &golden));

  const struct {
    const char* what;
    std::vector<const char*> keys;  // none: SIGINT
    std::string error;
    int exitCode;
  } cases[] = {
      {"Ctrl-C in the terminal", {}, "\nUser Aborted!\n", 1},
      {"a key in the window", {"space"}, "", 0},
      {"Ctrl+C in the window", {"Control_L", "c"}, "\nUser Aborted!\n", 1},
  };
  for (const auto& c : cases) {
    const std::string stem = ::testing::TempDir() + "ova_chart_sdl_" + std::to_string(::getpid());
    const test_support::TraceFile trace;  // OVAMETRIC_TRACE, which `ova` inherits
    ova_test::ProgramRun run;
    run.arguments = {"c", "/G"};
    run.variables = {{"OVAMETRIC_PC", ova_test::MachinePath("chart_drives.pc")},
                     {"OVAMETRIC_DISPLAY", "sdl"},
                     {"DISPLAY", x.Display()},
                     {"WAYLAND_DISPLAY", ""},
                     {"SDL_AUDIODRIVER", "dummy"},
                     // What the host's SDL2 and X libraries keep for the life of the process is
                     // not ours to free.
                     {"ASAN_OPTIONS", "detect_leaks=0"}};
    // Standard input is not the window's keyboard: this key must not end the wait.
    run.input = "x";
    bool seen = false;
    bool ended = false;
    std::string keyError;
    run.whileRunning = [&](pid_t pid) {
      if (ended || trace.Lines("bar").empty())
        return;
      seen = seen || WindowShowsGolden(x.Display(), stem + ".xwd", golden);
      if (!seen)
        return;
      ended = true;
      if (c.keys.empty())
        ::kill(pid, SIGINT);
      else if (!test_support::PressKeys(x.Display(), c.keys, &keyError))
        ::kill(pid, SIGKILL);
    };
    run.timeoutMs = 20000;
    const ova_test::ProgramResult r = ova_test::RunProgram(ova_test::OvaPath(), run);
    if (!keyError.empty())
      GTEST_SKIP() << keyError << "; keys in the window are not tested";
    EXPECT_TRUE(seen) << c.what << ": the window never showed the chart: " << r.failure << r.error;
    EXPECT_EQ(r.failure, "") << c.what;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(r.error, c.error) << c.what;
  }
}

}  // namespace

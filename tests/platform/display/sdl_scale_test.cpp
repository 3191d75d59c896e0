// The SDL display at a whole-number scale: how the scale is chosen, and kova on a virtual X server
// at scale 2, whose screen shows the very picture of the headless display with each pixel a 2 x 2
// block, and whose clicks land on what is shown where they are made.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/display_scale.h"
#include "platform/gdi/surface.h"
#include "tests/platform/scratch_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/golden_image.h"
#include "tests/support/run_program.h"
#include "tests/support/trace_file.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;
using platform::display::ChooseDisplayScale;

namespace {

TEST(DisplayScale, ChosenFromTheSettingOrTheScreen) {
  struct Case {
    const char* setting;
    int width, height;
    float dpi;
    int scale;
    bool complaint;
  };
  const Case cases[] = {
      {nullptr, 640, 480, 96, 1, false},      // VGA
      {nullptr, 1920, 1080, 96, 1, false},    // full HD
      {nullptr, 2560, 1440, 96, 1, false},    //
      {nullptr, 3840, 2160, 96, 2, false},    // 4K on a host that reports no density
      {nullptr, 3840, 2160, 0, 2, false},     // nor any figure
      {nullptr, 3840, 2160, 282, 3, false},   // 4K on a 15.6-inch panel
      {nullptr, 5120, 2880, 96, 3, false},    // 5K
      {nullptr, 7680, 4320, 96, 5, false},    // 8K
      {nullptr, 1920, 1080, 192, 2, false},   // a dense small screen
      {nullptr, 1280, 800, 288, 1, false},    // dense, but twice 640 x 480 would not fit
      {nullptr, 3840, 2160, 5000, 2, false},  // a density no screen has
      {"", 3840, 2160, 96, 2, false},
      {"3", 1920, 1080, 96, 3, false},  // the setting wins, fitting or not
      {"1", 3840, 2160, 282, 1, false},
      {"8", 640, 480, 96, 8, false},
      {"0", 3840, 2160, 96, 2, true},
      {"9", 3840, 2160, 96, 2, true},
      {"2x", 640, 480, 96, 1, true},
      {"-2", 640, 480, 96, 1, true},
      {"two", 640, 480, 96, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting != nullptr ? c.setting : "unset") + " " +
                 std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                 std::to_string(c.dpi));
    std::string complaint;
    EXPECT_EQ(ChooseDisplayScale(c.setting, c.width, c.height, c.dpi, &complaint), c.scale);
    EXPECT_EQ(!complaint.empty(), c.complaint) << complaint;
    if (c.complaint) {
      EXPECT_NE(complaint.find(std::string("OVAMETRIC_SCALE=") + c.setting), std::string::npos);
    }
  }
}

const std::string kKova = std::string(OVAMETRIC_BINARY_DIR) + "/kova";
// The window layer's frame of a sizable window and its caption: the host shows the window from
// below them, from its menu bar on.
constexpr int kFrame = 5;
constexpr int kCaption = 19;
constexpr int kMenuBar = 19;

// The last "window" line of a trace: the main window's rectangle.
bool LastWindowRect(const std::string& trace, RECT* rect) {
  std::istringstream lines(trace);
  bool found = false;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string kind;
    RECT r;
    if (fields >> kind && kind == "window" && fields >> r.left >> r.top >> r.right >> r.bottom) {
      *rect = r;
      found = true;
    }
  }
  return found;
}

// Host pixels that differ from `area` of `picture` (in the program's pixels) enlarged by `scale`,
// the picture's origin at host pixel `origin`.
int PixelsUnlike(const platform::gdi::Surface& screen, const platform::gdi::Surface& picture,
                 const RECT& area, int scale, POINT origin = {0, 0}) {
  int unlike = 0;
  for (int y = area.top * scale; y < area.bottom * scale; ++y)
    for (int x = area.left * scale; x < area.right * scale; ++x)
      unlike += !screen.Contains(origin.x + x, origin.y + y) ||
                        !picture.Contains(x / scale, y / scale) ||
                        screen.At(origin.x + x, origin.y + y) != picture.At(x / scale, y / scale)
                    ? 1
                    : 0;
  return unlike;
}

// The bounding box of the pixels that differ between two screens at or below row `fromRow`.
RECT ChangedBelow(const platform::gdi::Surface& before, const platform::gdi::Surface& after,
                  int fromRow) {
  RECT box = {after.width, after.height, -1, -1};
  for (int y = fromRow; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      if (before.At(x, y) != after.At(x, y)) {
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
      }
  return box;
}

// Host pixels of `box` whose 2 x 2 block is not one colour, the blocks counted from `box`'s corner.
int BrokenBlocks(const platform::gdi::Surface& screen, const RECT& box) {
  int broken = 0;
  for (int y = box.top; y + 1 < box.bottom; y += 2)
    for (int x = box.left; x + 1 < box.right; x += 2) {
      const uint32_t p = screen.At(x, y);
      broken += screen.At(x + 1, y) != p || screen.At(x, y + 1) != p || screen.At(x + 1, y + 1) != p
                    ? 1
                    : 0;
    }
  return broken;
}

TEST(SdlScale, KovaAtScaleTwoShowsTheHeadlessPictureAndTakesClicksWhereTheyShow) {
  test_support::VirtualX server;
  std::string why;
  if (!server.Start(1600, 1200, &why))
    GTEST_SKIP() << why << "; the SDL display's scale is not tested";
  for (const char* tool : {"xwd", "xdotool"})
    if (test_support::FindProgram(tool).empty())
      GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it from "
                   << "scripts/packages/window.txt); the SDL display's scale is not tested";
  ScratchFolder folder;
  fs::create_directories(folder.File("runtime"));
  fs::permissions(folder.File("runtime"), fs::perms::owner_all);
  const std::vector<std::pair<std::string, std::string>> common = {
      {"OVAMETRIC_PC", "sample"},
      {"XDG_CONFIG_HOME", folder.Path()},
      {"XDG_RUNTIME_DIR", folder.File("runtime")},
  };

  // The headless picture of a desktop of 800 x 600, the X screen's size in the program's pixels.
  ova_test::ProgramRun headless;
  headless.variables = common;
  headless.variables.insert(
      headless.variables.end(),
      {{"OVAMETRIC_DISPLAY", "headless"},
       {"OVAMETRIC_DESKTOP", "800x600"},
       {"OVAMETRIC_TRACE", folder.File("headless.trace")},
       {"OVAMETRIC_SCRIPT",
        folder.Write("headless.txt", "wait 1000\nsnapshot headless.png\nstop\n")}});
  const ova_test::ProgramResult shot = ova_test::RunProgram(kKova, headless);
  ASSERT_EQ(shot.exitCode, 0) << shot.error << shot.failure;
  platform::gdi::Surface picture;
  ASSERT_TRUE(platform::gdi::ReadPng(folder.File("headless.png"), &picture));
  RECT window;
  ASSERT_TRUE(LastWindowRect(folder.Read("headless.trace"), &window));

  // The same window on the X screen at scale 2; it runs until it is told to exit.
  test_support::Child kova;
  std::vector<std::string> environment = {
      "DISPLAY=" + server.Display(),
      "OVAMETRIC_DISPLAY=sdl",
      "OVAMETRIC_SCALE=2",
      "OVAMETRIC_TRACE=" + folder.File("sdl.trace"),
      "OVAMETRIC_SCRIPT=" + folder.Write("sdl.txt", "wait 60000\nstop\n"),
      "SDL_AUDIODRIVER=dummy",
      "ASAN_OPTIONS=detect_leaks=0"};
  for (const auto& [name, value] : common) environment.push_back(name + "=" + value);
  test_support::Spawn(&kova, {kKova}, environment, folder.File("sdl.log"));

  // The host shows the window from its menu bar down to its lower frame.
  const RECT shown = {window.left + kFrame, window.top + kFrame + kCaption, window.right - kFrame,
                      window.bottom - kFrame};
  platform::gdi::Surface screen;
  const std::string scratch = folder.File("screen.xwd");
  const auto screenshot = [&] {
    return test_support::ScreenshotX(server.Display(), scratch, &screen);
  };
  const bool same = test_support::WaitFor(
      [&] {
        RECT now;
        return LastWindowRect(folder.Read("sdl.trace"), &now) && now.left == window.left &&
               now.top == window.top && now.right == window.right && now.bottom == window.bottom &&
               screenshot() && PixelsUnlike(screen, picture, shown, 2) == 0;
      },
      15000);
  ASSERT_TRUE(same) << "host pixels unlike the headless picture: "
                    << PixelsUnlike(screen, picture, shown, 2) << " " << folder.Read("sdl.log");
  EXPECT_EQ(
      BrokenBlocks(screen, RECT{shown.left * 2, shown.top * 2, shown.right * 2, shown.bottom * 2}),
      0);

  // A click on File in the menu bar, at its place on the X screen, opens its menu below it.
  const auto click = [&](int x, int y) {
    const std::string command = "DISPLAY=" + server.Display() + " xdotool mousemove --sync " +
                                std::to_string(x) + " " + std::to_string(y) + " click 1";
    return std::system(command.c_str()) == 0;
  };
  const platform::gdi::Surface before = screen;
  const int menuBottom = (shown.top + kMenuBar) * 2;
  ASSERT_TRUE(click((shown.left + 10) * 2 + 1, (shown.top + kMenuBar / 2) * 2 + 1));
  RECT popup = {};
  ASSERT_TRUE(test_support::WaitFor(
      [&] {
        if (!screenshot())
          return false;
        popup = ChangedBelow(before, screen, menuBottom);
        return popup.right - popup.left > 40 && popup.bottom - popup.top > 40;
      },
      5000))
      << folder.Read("sdl.log");
  EXPECT_EQ(popup.left % 2, 0);
  EXPECT_EQ(popup.top % 2, 0);
  EXPECT_LE(popup.left, (shown.left + 10) * 2) << "the menu opens under File";
  EXPECT_EQ(BrokenBlocks(screen, popup), 0) << "the open menu is drawn in 2 x 2 blocks too";

  // Exit, the third row of File's menu (after Print... and a separator), ends the program.
  ASSERT_FALSE(kova.Exited(0)) << folder.Read("sdl.log");
  ASSERT_TRUE(click(popup.left + 24, popup.top + (18 + 9 + 9) * 2));
  ASSERT_TRUE(kova.Exited(10000)) << "Exit was not chosen; " << folder.Read("sdl.log");
  EXPECT_TRUE(WIFEXITED(kova.status) && WEXITSTATUS(kova.status) == 0) << folder.Read("sdl.log");
}

// ova /G under the SDL display at scale 2: the chart's window, centred on the screen, is the
// golden picture of the chart with each pixel a 2 x 2 block.
TEST(SdlScale, OvaChartAtScaleTwoIsItsPictureInBlocks) {
  if (test_support::FindProgram("xwd").empty())
    GTEST_SKIP() << "xwd is not installed (scripts/packages/window.txt); the window is not seen";
  test_support::VirtualX server;
  std::string why;
  if (!server.Start(1600, 1200, &why))
    GTEST_SKIP() << why << "; the chart's window at a scale is not tested";
  platform::gdi::Surface golden;
  ASSERT_TRUE(platform::gdi::ReadPng(test_support::GoldenPath("ova_chart_one_drive"), &golden));
  const POINT origin = {(1600 - golden.width * 2) / 2, (1200 - golden.height * 2) / 2};
  const RECT whole = {0, 0, golden.width, golden.height};
  ScratchFolder folder;
  const test_support::TraceFile trace;  // OVAMETRIC_TRACE, which `ova` inherits
  ova_test::ProgramRun run;
  run.arguments = {"c", "/G"};
  run.variables = {{"OVAMETRIC_PC", ova_test::MachinePath("chart_drives.pc")},
                   {"OVAMETRIC_DISPLAY", "sdl"},
                   {"OVAMETRIC_SCALE", "2"},
                   {"DISPLAY", server.Display()},
                   {"WAYLAND_DISPLAY", ""},
                   {"SDL_AUDIODRIVER", "dummy"},
                   {"ASAN_OPTIONS", "detect_leaks=0"}};
  int unlike = -1;
  bool pressed = false;
  std::string keyError;
  run.whileRunning = [&](pid_t pid) {
    if (pressed || trace.Lines("bar").empty())
      return;
    platform::gdi::Surface screen;
    if (!test_support::ScreenshotX(server.Display(), folder.File("screen.xwd"), &screen))
      return;
    unlike = PixelsUnlike(screen, golden, whole, 2, origin);
    if (unlike != 0)
      return;
    pressed = true;
    if (!test_support::PressKeys(server.Display(), {"space"}, &keyError))
      ::kill(pid, SIGKILL);
  };
  run.timeoutMs = 20000;
  const ova_test::ProgramResult r = ova_test::RunProgram(ova_test::OvaPath(), run);
  EXPECT_EQ(unlike, 0) << "host pixels unlike the chart enlarged twice; " << r.failure << r.error;
  if (!keyError.empty())
    GTEST_SKIP() << keyError << "; the window was seen, the key not pressed";
  EXPECT_EQ(r.exitCode, 0) << r.failure << r.error;
}

}  // namespace

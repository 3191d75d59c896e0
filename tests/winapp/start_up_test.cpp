// Start-up of the Windows edition through its real entry point: the window's place from the
// desktop, the timers and their retry box, the failure rows, a second copy refused.
#include "winapp/start_up.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/user/session.h"
#include "platform/user/timers.h"
#include "resources/kova_resources.h"
#include "tests/winapp/kova_session.h"
#include "winstate/window_state.h"

namespace kova_test {
namespace {

using StartUp = KovaSession;

std::vector<std::string> Fields(std::initializer_list<std::string> f) {
  return f;
}

TEST_F(StartUp, TheWindowIsPlacedFromTheDesktopBeforeTheTableFitsIt) {
  struct Case {
    int width, height;
    RECT expected;
  } const cases[] = {
      {640, 480, {92, 90, 92 + 456, 90 + 240}},  // 4 3/4 inches of 96 pixels: 456 wide
      {641, 481, {92, 90, 92 + 456, 90 + 240}},  // halves and fractions truncated
      {1024, 768, {284, 144, 284 + 456, 144 + 384}},
      {400, 300, {-28, 56, -28 + 456, 56 + 150}},  // narrower than the window: truncated toward 0
  };
  for (const Case& c : cases) {
    checkpoints.clear();
    platform::user::ResetForTest(c.width, c.height);
    FreshTrace();
    UseMachine("three_drives.pc");
    EXPECT_EQ(Run("check start\n"), 0);
    const auto window = Trace("window");
    ASSERT_FALSE(window.empty()) << c.width;
    EXPECT_EQ(window[0],
              Fields({"window", std::to_string(c.expected.left), std::to_string(c.expected.top),
                      std::to_string(c.expected.right), std::to_string(c.expected.bottom)}))
        << c.width << "x" << c.height;
  }
}

TEST_F(StartUp, CaptionClassMenuAndBothTimers) {
  UseMachine("three_drives.pc");
  EXPECT_EQ(Run("check start\n"), 0);
  EXPECT_EQ(At("start").caption, "Ovametric");
  WNDCLASS wc = {};
  // The class is gone again after the loop; its name and style are seen while the window runs.
  EXPECT_FALSE(GetClassInfo(nullptr, "KOVA", &wc));
  const auto timers = Trace("timer");
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0], Fields({"timer", "1", "10000"}));
  EXPECT_EQ(timers[1], Fields({"timer", "2", "1000"}));
  // Destruction stops both and frees the callback's procedure instance.
  const auto stops = Trace("killtimer");
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0][1], "1");
  EXPECT_EQ(stops[1][1], "2");
  EXPECT_EQ(LiveProcInstances(), 0);
  // The first Drives menu replaced the placeholder item with the three drives.
  ASSERT_EQ(At("start").drivesMenu.size(), 3u);
  EXPECT_EQ(At("start").drivesMenu[0].text, " &C: ");
}

bool SetLimit(const std::string& arguments, std::string*) {
  platform::user::SetTimerLimit(std::atoi(arguments.c_str()));
  return true;
}

TEST_F(StartUp, NoTimerLeftAsksRetryOrCancel) {
  platform::user::RegisterScriptCommand("timer-limit", SetLimit);
  struct Case {
    int limit;           // timers that may run at start
    const char* script;  // the answers to the boxes
    int boxes;
    bool shown;  // the start went on: menu built, window shown
  } const cases[] = {
      {1, "key Escape\n", 1, false},  // timer 2 fails, Cancel
      {0, "key Escape\n", 1, false},  // timer 1 fails, Cancel
      // Retry with still no timer, then Retry once one is free.
      {1, "key Enter\ntimer-limit 16\nkey Enter\ncheck end\n", 2, true},
  };
  for (const Case& c : cases) {
    checkpoints.clear();
    platform::user::ResetForTest();
    platform::user::SetTimerLimit(c.limit);
    FreshTrace();
    UseMachine("three_drives.pc");
    EXPECT_EQ(Run(c.script), 0) << c.script;
    int boxes = 0;
    for (const auto& line : Trace("messagebox")) {
      EXPECT_EQ(line[1], "Too many clocks or timers");
      ++boxes;
    }
    EXPECT_EQ(boxes, c.boxes) << c.script;
    const auto captions = Trace("caption");
    EXPECT_NE(std::find(captions.begin(), captions.end(), Fields({"caption", "KOVA"})),
              captions.end());
    EXPECT_EQ(checkpoints.count("end"), c.shown ? 1u : 0u) << c.script;
    if (c.shown) {
      EXPECT_TRUE(At("end").visible);
      EXPECT_EQ(At("end").drivesMenu.size(), 3u);
    }
    EXPECT_EQ(LiveProcInstances(), 0) << c.script;
  }
}

// The class KOVA taken before the program registers it.
bool RegisterClassKovaFirst() {
  WNDCLASS wc = {};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "KOVA";
  return RegisterClass(&wc) != 0;
}

TEST_F(StartUp, AClassThatCannotBeRegisteredEndsWithMinusOne) {
  UseMachine("three_drives.pc");
  ASSERT_TRUE(RegisterClassKovaFirst());
  EXPECT_EQ(Run("key Enter\n"), -1);
  const auto boxes = Trace("messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0][1], "Error registering window class");
  EXPECT_TRUE(Trace("timer").empty());
}

// With no window left to be had the main window cannot be made, nor the box that would say so:
// the start ends with its exit code all the same.
TEST_F(StartUp, AWindowThatCannotBeCreatedEndsWithTwo) {
  UseMachine("three_drives.pc");
  WNDCLASS wc = {};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Filler";
  ASSERT_NE(RegisterClass(&wc), 0);
  int made = 0;
  while (CreateWindow("Filler", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr) !=
         nullptr)
    ++made;
  ASSERT_GT(made, 0);
  EXPECT_EQ(Run(""), 2);
  EXPECT_TRUE(Trace("timer").empty());
  EXPECT_EQ(MainWindow, nullptr);
}

// The second copy: its beep and box, then the first copy's window restored and focused; it makes
// no window of its own. Headless, the first copy is a window of the same process.
TEST_F(StartUp, ASecondCopyRestoresTheFirstWindowAndEnds) {
  UseMachine("three_drives.pc");
  ASSERT_TRUE(RegisterClassKovaFirst());
  HWND first = CreateWindow("KOVA", "Ovametric", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                            nullptr, nullptr, nullptr);
  ShowWindow(first, SW_SHOWMINIMIZED);
  ASSERT_TRUE(IsIconic(first));
  platform::user::LoadScriptText("key Enter\n", scratch_.Path());
  char commandLine[] = "";
  EXPECT_EQ(KovaWinMain(resources::RegisterKovaResources(), platform::AnotherCopyInstance(),
                        commandLine, SW_SHOWNORMAL),
            0);
  EXPECT_EQ(platform::user::BeepCount(), 1);
  const auto boxes = Trace("messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0][1], "Application is Already Running");
  EXPECT_FALSE(IsIconic(first));
  EXPECT_EQ(GetFocus(), first);
  EXPECT_TRUE(Trace("timer").empty()) << "the second copy starts nothing";
  EXPECT_EQ(MainWindow, nullptr);
}

}  // namespace
}  // namespace kova_test

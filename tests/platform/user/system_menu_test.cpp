// The system menu from the keyboard: Move and Size move the window, or the edges the arrows pick,
// eight pixels a press, Enter keeps the place and Escape puts the window back, while the timers
// go on; Switch To... is greyed; Left from the bar opens the system menu instead of selecting a
// box that shows nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/user/message_recorder.h"
#include "tests/support/trace_file.h"

using namespace user_test;

namespace {

std::string Place(const RECT& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
         " " + std::to_string(r.bottom);
}

TEST(SystemMenu, MoveAndSizeFromTheKeyboard) {
  struct Case {
    const char* what;
    const char* keys;  // after Alt+Space
    RECT after;        // the window is at 92, 90, 548, 330 before
  } cases[] = {
      {"Move: right twice, down, Enter",
       "key M\nkey Right\nkey Right\nkey Down\nkey Enter\n",
       {108, 98, 564, 338}},
      {"Move: right, Escape puts it back", "key M\nkey Right\nkey Escape\n", {92, 90, 548, 330}},
      {"Move: a click keeps the place", "key M\nkey Up\nclick 300 300\n", {92, 82, 548, 322}},
      {"Size: Right picks the right edge, two more widen it",
       "key S\nkey Right\nkey Right\nkey Right\nkey Enter\n",
       {92, 90, 564, 330}},
      {"Size: the left edge out, then Down adds the bottom edge",
       "key S\nkey Left\nkey Left\nkey Down\nkey Enter\n",
       {84, 90, 548, 338}},
      {"Size: Escape puts it back", "key S\nkey Up\nkey Up\nkey Escape\n", {92, 90, 548, 330}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::user::ResetForTest();
    RegisterRecorder();
    HWND hwnd = MakeRecorderWindow(92, 90, 456, 240);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    PumpWaiting();
    test_support::TraceFile trace;
    RECT after = {};
    // "place": where the window is before the session's end closes it.
    static RECT* noted = nullptr;
    static HWND window = nullptr;
    noted = &after;
    window = hwnd;
    platform::user::RegisterScriptCommand("place", [](const std::string&, std::string*) {
      GetWindowRect(window, noted);
      return true;
    });
    RunScript(std::string("key Alt+Space\n") + c.keys + "place\n");
    EXPECT_EQ(Place(after), Place(c.after));
    const std::vector<test_support::TraceFields> places = trace.Lines("window");
    ASSERT_FALSE(places.empty());
    const test_support::TraceFields& last = places.back();
    EXPECT_EQ(last[1] + " " + last[2] + " " + last[3] + " " + last[4], Place(c.after))
        << "the trace's last place";
    EXPECT_EQ(platform::user::ScriptErrors(), "");
  }
  platform::user::ResetForTest();
}

TEST(SystemMenu, TheTimersGoOnWhileTheWindowIsMoved) {
  platform::user::ResetForTest();
  RegisterRecorder();
  HWND hwnd = MakeRecorderWindow();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  PumpWaiting();
  SetTimer(hwnd, 1, 500, nullptr);
  RecordOnly({WM_TIMER});
  ClearRecord();
  RunScript("key Alt+Space\nkey M\nwait 1200\nkey Enter\n");
  int ticks = 0;
  for (const Recorded& r : Record()) ticks += r.message == WM_TIMER ? 1 : 0;
  EXPECT_EQ(ticks, 2);
}

TEST(SystemMenu, SwitchToIsGreyedAndLeftOpensTheSystemMenu) {
  platform::user::ResetForTest();
  RegisterRecorder();
  HWND hwnd = MakeRecorderWindow();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  PumpWaiting();
  static HMENU system = nullptr;
  static UINT switchTo = 0;
  system = GetSystemMenu(hwnd, FALSE);
  platform::user::RegisterScriptCommand("switch-to", [](const std::string&, std::string*) {
    switchTo = GetMenuState(system, SC_TASKLIST, MF_BYCOMMAND);
    return true;
  });
  RecordOnly({WM_INITMENUPOPUP, WM_SYSCOMMAND});
  ClearRecord();
  // W is Switch To...'s mnemonic: greyed, it closes the menu and sends nothing.
  RunScript("key Alt+Space\nswitch-to\nkey W\nkey Alt\nkey Left\nkey Escape\nkey Escape\n");
  EXPECT_NE(switchTo & MF_GRAYED, 0u);
  ExpectSequence(
      {{WM_SYSCOMMAND, kWParam, SC_KEYMENU},
       {WM_INITMENUPOPUP, kWParam | kLParam, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, 1)},
       {WM_SYSCOMMAND, kWParam, SC_KEYMENU},
       {WM_INITMENUPOPUP, kWParam | kLParam, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, 1)}},
      hwnd, "Alt+Space, W; then Alt, Left");
}

}  // namespace

// The key state a program sees: GetKeyState as of the key message last taken from the queue,
// GetAsyncKeyState as of the input, and what the default window procedure does with them.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/platform/user/message_recorder.h"

using namespace user_test;

namespace {

struct Seen {
  UINT message;
  WPARAM key;
  bool shift;       // GetKeyState(VK_SHIFT) while the message was handled
  bool alt;         // GetKeyState(VK_MENU)
  bool asyncShift;  // GetAsyncKeyState(VK_SHIFT)
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* out) {
  *out << MessageName(s.message) << " key " << s.key << (s.shift ? " shift" : "")
       << (s.alt ? " alt" : "") << (s.asyncShift ? " async-shift" : "");
}

std::vector<Seen> seen;

bool NoteKeys(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
  if (message >= WM_KEYDOWN && message <= WM_SYSCHAR)
    seen.push_back({message, wParam, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_MENU) < 0,
                    GetAsyncKeyState(VK_SHIFT) < 0});
  return false;
}

class KeyState : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::user::ResetForTest();
    RegisterRecorder(false);
    seen.clear();
    window = MakeRecorderWindow();
    ShowWindow(window, SW_SHOWNORMAL);
    PumpWaiting();
    SetHook(NoteKeys);
    ClearRecord();
  }
  HWND window = nullptr;
};

TEST_F(KeyState, FollowsTheKeyMessagesAsTheyAreTakenNotAsTheyAreTyped) {
  platform::user::InjectKey(VK_SHIFT, true);
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0) << "the input has Shift down";
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "the program has not taken its message yet";
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "a look without removal moves nothing";
  platform::user::InjectKey(VK_TAB, true);
  platform::user::InjectKey(VK_TAB, false);
  platform::user::InjectKey(VK_SHIFT, false);
  PumpWaiting();
  // The whole Shift+Tab was typed before the first message was taken: GetKeyState still shows
  // Shift down for the Tab, the asynchronous state no longer does.
  const std::vector<Seen> expected = {
      {WM_KEYDOWN, VK_SHIFT, true, false, false}, {WM_KEYDOWN, VK_TAB, true, false, false},
      {WM_CHAR, '\t', true, false, false},        {WM_KEYUP, VK_TAB, true, false, false},
      {WM_KEYUP, VK_SHIFT, false, false, false},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(KeyState, TogglesOnEachPressAndIgnoresKeyMessagesPostedByHand) {
  platform::user::InjectKey('A', true);
  platform::user::InjectKey('A', true);  // held: a repeat does not toggle
  platform::user::InjectKey('A', false);
  PumpWaiting();
  EXPECT_EQ(GetKeyState('A'), 1) << "up, toggled once";
  platform::user::InjectKey('A', true);
  PumpWaiting();
  EXPECT_EQ(GetKeyState('A') & 0xFFFF, 0x8000) << "down, toggled back";
  PostMessage(window, WM_KEYUP, 'A', 0);
  PostMessage(window, WM_KEYDOWN, VK_SHIFT, 0);
  PumpWaiting();
  EXPECT_LT(GetKeyState('A'), 0) << "a posted key-up is not the keyboard";
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState(-1), 0);
  EXPECT_EQ(GetAsyncKeyState(256), 0);
}

TEST_F(KeyState, AltF4ClosesTheWindowThroughItsSystemCommand) {
  RecordOnly({WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
  RunScript("key F4\nkey Alt+F4");
  ExpectSequence({{WM_SYSKEYDOWN, kPosted | kWParam, VK_MENU},
                  {WM_SYSKEYDOWN, kPosted | kWParam, VK_F4},
                  {WM_SYSCOMMAND, kPosted | kWParam, SC_CLOSE},
                  {WM_CLOSE},
                  {WM_DESTROY}},
                 window, "F4 alone does nothing; Alt+F4 closes");
  EXPECT_FALSE(IsWindow(window));
  bool altSeenWithF4 = false;
  for (const Seen& s : seen)
    if (s.message == WM_SYSKEYDOWN && s.key == VK_F4)
      altSeenWithF4 = s.alt;
  EXPECT_TRUE(altSeenWithF4)
      << "Alt is down for the F4 that closes, though typed and let go before";
}

}  // namespace

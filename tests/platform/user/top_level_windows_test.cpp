// Top-level windows: topmost placement, enabling, focus, text, lookup, registering, minimizing.
#include <gtest/gtest.h>

#include "tests/platform/user/message_recorder.h"

using namespace user_test;

namespace {

// Each test makes one or two shown windows, performs a window call and checks its result in two
// ways: the state that queries report, and the messages the recorder saw. The record is cleared
// just before the call under test, so that the messages of creating and showing don't count.
// Stacking order is read through WindowFromPoint at a spot that two windows share.
class TopLevelWindows : public RecorderWindows {};

TEST_F(TopLevelWindows, TopmostStaysAboveActivatedWindowsUntilMadeNotTopmost) {
  HWND a = Make(50, 50);
  HWND b = Make(100, 100);
  const POINT overlap = {150, 150};
  EXPECT_EQ(WindowFromPoint(overlap), b);
  ClearRecord();
  // The zeros for place and size are ignored because of the two flags. Activation is not ruled out
  // here, so its messages are allowed but not required.
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ExpectSequence({{WM_WINDOWPOSCHANGING},
                  {WM_NCACTIVATE, kOptional},
                  {WM_ACTIVATE, kOptional},
                  {WM_SETFOCUS, kOptional},
                  {WM_WINDOWPOSCHANGED}},
                 a, "made topmost without moving or sizing: no WM_MOVE, no WM_SIZE");
  EXPECT_EQ(WindowFromPoint(overlap), a);
  EXPECT_NE(GetWindowLong(a, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_TOPMOST), 0);
  SetActiveWindow(b);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(WindowFromPoint(overlap), a) << "an active ordinary window stays below a topmost one";
  // Without SWP_NOACTIVATE this call could activate the window it moves.
  SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindowLong(a, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_TOPMOST), 0);
  // With both windows ordinary again, activating this one brings it to the front, which the same
  // call could not do before.
  SetActiveWindow(b);
  EXPECT_EQ(WindowFromPoint(overlap), b);
}

TEST_F(TopLevelWindows, DisabledWindowsTakeNoClicksAndLoseTheFocus) {
  HWND hwnd = Make(50, 50);
  EXPECT_EQ(GetFocus(), hwnd);
  ClearRecord();
  // The answer tells whether the window was disabled before the call: FALSE here, TRUE on the
  // repeat. The repeat changes nothing and sends nothing, so the record holds one WM_ENABLE.
  EXPECT_FALSE(EnableWindow(hwnd, FALSE)) << "it was enabled";
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_TRUE(EnableWindow(hwnd, FALSE)) << "it was disabled";
  ExpectSequence({{WM_KILLFOCUS}, {WM_ENABLE, kWParam, FALSE}}, hwnd, "disabling");
  ClearRecord();
  platform::user::InjectClick(100, 100);
  PumpWaiting();
  ExpectSequence({}, hwnd, "a click on a disabled window");
  EnableWindow(hwnd, TRUE);
  // A click is a press and a release, each with its own hit test, so both hit tests come before
  // the two posted button messages.
  platform::user::InjectClick(100, 100);
  PumpWaiting();
  // The hit test is made as the input arrives, before the queue is read.
  ExpectSequence({{WM_ENABLE, kWParam, TRUE},
                  {WM_NCHITTEST},
                  {WM_NCHITTEST},
                  {WM_LBUTTONDOWN, kPosted},
                  {WM_LBUTTONUP, kPosted}},
                 hwnd, "a click once enabled again");
}

TEST_F(TopLevelWindows, TextAndLookupByClassAndCaption) {
  HWND hwnd = Make(50, 50);
  EXPECT_TRUE(SetWindowText(hwnd, "Ovametric Low"));
  char text[32];
  // A buffer of 10 holds nine characters and the terminator, and the answer leaves the terminator
  // out.
  EXPECT_EQ(GetWindowText(hwnd, text, 10), 9) << "cut to the buffer less one";
  EXPECT_STREQ(text, "Ovametric");
  EXPECT_EQ(FindWindow("recorder", nullptr), hwnd) << "class names match without case";
  EXPECT_EQ(FindWindow(nullptr, "Ovametric Low"), hwnd);
  // The caption must match as a whole; the leading part alone finds nothing.
  EXPECT_EQ(FindWindow("Recorder", "Ovametric"), nullptr);
  EXPECT_EQ(FindWindow("NoSuchClass", nullptr), nullptr);
  EXPECT_FALSE(UnregisterClass("Recorder", nullptr)) << "a window of the class exists";
  // A class can be unregistered only once its last window is gone, hence this order.
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClass("Recorder", nullptr));
}

TEST_F(TopLevelWindows, RegisteringTwiceFails) {
  WNDCLASS wc = {};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Recorder";
  // The fixture has registered this name already, so the call answers 0; a new name with the same
  // procedure succeeds.
  EXPECT_EQ(RegisterClass(&wc), 0);
  wc.lpszClassName = "Other";
  EXPECT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(CreateWindow("Missing", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr),
            nullptr);
}

TEST_F(TopLevelWindows, MinimizedWindowRestoresToItsRectangle) {
  HWND hwnd = Make(50, 60);
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(hwnd));
  RECT icon;
  GetWindowRect(hwnd, &icon);
  EXPECT_EQ(icon.right - icon.left, 32);
  EXPECT_GT(icon.top, 400) << "icons line up at the bottom of the desktop";
  // Minimizing replaced the window's rectangle by the icon's, so the normal one has to be kept
  // aside for this step to bring back.
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_FALSE(IsIconic(hwnd));
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(GetFocus(), hwnd);
}

}  // namespace

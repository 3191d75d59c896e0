// The window layer's own lines of the trace: captions, the main window's place, beeps, timers
// and message boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/session.h"
#include "platform/user/user.h"
#include "tests/support/trace_file.h"

namespace {

using Fields = std::vector<std::string>;

// Fixture that starts from a reset window layer with one class, "Plain", whose procedure is
// DefWindowProc, so the lines read back come from the layer and not from a procedure of the test.
// trace_ is a member, so it is built before SetUp runs and outlives TearDown.
class WindowTrace : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::user::ResetForTest();
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Plain";
    RegisterClass(&wc);
  }
  void TearDown() override { platform::user::ResetForTest(); }
  // Puts the window at 10, 20 with size 200 by 100, which makes its right edge 210 and its bottom
  // edge 120 in the expected lines.
  static HWND Make(DWORD style, HWND parent, const char* caption) {
    return CreateWindow("Plain", caption, style, 10, 20, 200, 100, parent, nullptr, nullptr,
                        nullptr);
  }
  test_support::TraceFile trace_;
};

TEST_F(WindowTrace, CaptionsOfTopLevelWindowsWhenTheyChange) {
  HWND main = Make(WS_OVERLAPPEDWINDOW, nullptr, "Ovametric");
  HWND child = Make(WS_CHILD, main, "a control");
  SetWindowText(main, "Ovametric");  // the same text: no change
  SetWindowText(main, "Ovametric Low");
  SetWindowText(child, "other");  // a control's text is no caption
  // An owned popup with WS_CAPTION has a title of its own, so it adds a line although it has a
  // parent argument.
  Make(WS_POPUP | WS_CAPTION, main, "A dialog");
  EXPECT_EQ(trace_.Lines("caption"),
            (std::vector<Fields>{
                {"caption", "Ovametric"}, {"caption", "Ovametric Low"}, {"caption", "A dialog"}}));
}

TEST_F(WindowTrace, ThePlaceOfOverlappedWindowsOnly) {
  HWND main = Make(WS_OVERLAPPEDWINDOW, nullptr, "Ovametric");
  HWND popup = Make(WS_POPUP, main, "");
  HWND child = Make(WS_CHILD, main, "");
  MoveWindow(popup, 0, 0, 50, 50, TRUE);
  MoveWindow(child, 0, 0, 50, 50, TRUE);
  MoveWindow(main, 10, 20, 200, 90, TRUE);  // sized
  MoveWindow(main, 10, 20, 200, 90, TRUE);  // neither moved nor sized: no line
  SetWindowPos(main, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The fields are left, top, right and bottom, not a size: a height of 90 gives 20 + 90 = 110,
  // and the move to 30, 40 keeps 200 by 90, giving 230 and 130.
  EXPECT_EQ(trace_.Lines("window"), (std::vector<Fields>{{"window", "10", "20", "210", "120"},
                                                         {"window", "10", "20", "210", "110"},
                                                         {"window", "30", "40", "230", "130"}}));
}

TEST_F(WindowTrace, BeepsTimersAndMessageBoxes) {
  HWND main = Make(WS_OVERLAPPEDWINDOW, nullptr, "Ovametric");
  MessageBeep(0);
  MessageBeep(static_cast<UINT>(-1));
  MessageBeep(MB_ICONEXCLAMATION);
  // The beep type is written as a signed number, so the UINT made from -1 reads "-1";
  // MB_ICONEXCLAMATION is 0x30, which is 48.
  EXPECT_EQ(trace_.Lines("beep"),
            (std::vector<Fields>{{"beep", "0"}, {"beep", "-1"}, {"beep", "48"}}));
  SetTimer(main, 1, 10000, nullptr);
  SetTimer(main, 2, 1000, nullptr);
  KillTimer(main, 1);
  KillTimer(main, 1);   // no longer running: no line
  DestroyWindow(main);  // stops timer 2 with the window
  EXPECT_EQ(trace_.Lines("timer"),
            (std::vector<Fields>{{"timer", "1", "10000"}, {"timer", "2", "1000"}}));
  EXPECT_EQ(trace_.Lines("killtimer"),
            (std::vector<Fields>{{"killtimer", "1"}, {"killtimer", "2"}}));
  // MessageBox returns only once it is answered, so the key that closes it must be queued first.
  platform::user::LoadScriptText("key Enter\n", "");
  MessageBox(nullptr, "Too many clocks or timers", "KOVA", MB_RETRYCANCEL);
  const std::vector<Fields> lines = trace_.Lines();
  // An assertion that stops the test, because size() - 2 is unsigned and would wrap round with
  // fewer than two lines.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], (Fields{"caption", "KOVA"}));
  EXPECT_EQ(lines.back(), (Fields{"messagebox", "Too many clocks or timers"}));
}

}  // namespace

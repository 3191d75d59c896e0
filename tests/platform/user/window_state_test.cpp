// Topmost placement, enabling, focus, text, lookup, message boxes and the string table.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/user/message_recorder.h"
#include "tests/platform/user/test_resources.h"

using namespace user_test;

namespace {

// The fixture gives each test a fresh window layer and a recorder class without a menu. The window
// tests make a call and then check both the queried state and the recorded messages. A message box
// keeps its caller waiting, so its tests load a script beforehand, and the keys, waits or clicks
// in it are played while the box is open. The string and beep tests at the end need no window.
class WindowState : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::user::ResetForTest();
    RegisterRecorder(false);
  }
  // Shows the window and empties the queue, so nothing from its creation is still waiting. Those
  // messages remain on record, so a test that compares sequences must call ClearRecord after this.
  HWND Make(int x, int y) {
    HWND h = MakeRecorderWindow(x, y, 200, 150);
    ShowWindow(h, SW_SHOWNORMAL);
    PumpWaiting();
    return h;
  }
};

TEST_F(WindowState, TopmostStaysAboveActivatedWindowsUntilMadeNotTopmost) {
  HWND a = Make(50, 50);
  HWND b = Make(100, 100);
  // The windows are 200 by 150, so the first covers 50 to 250 across and 50 to 200 down, the
  // second 100 to 300 and 100 to 250; this point is in both.
  const POINT overlap = {150, 150};
  EXPECT_EQ(WindowFromPoint(overlap), b);
  ClearRecord();
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ExpectSequence({{WM_WINDOWPOSCHANGING},
                  {WM_NCACTIVATE, kOptional},
                  {WM_ACTIVATE, kOptional},
                  {WM_SETFOCUS, kOptional},
                  {WM_WINDOWPOSCHANGED}},
                 a, "made topmost without moving or sizing: no WM_MOVE, no WM_SIZE");
  EXPECT_EQ(WindowFromPoint(overlap), a);
  EXPECT_NE(GetWindowLong(a, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_TOPMOST), 0);
  // Activation raises a window only among those of its own kind, so the focus moves while the
  // topmost window stays in front.
  SetActiveWindow(b);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(WindowFromPoint(overlap), a) << "an active ordinary window stays below a topmost one";
  SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindowLong(a, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_TOPMOST), 0);
  // Made ordinary, the other window no longer holds its place, and activating this one puts it in
  // front.
  SetActiveWindow(b);
  EXPECT_EQ(WindowFromPoint(overlap), b);
}

TEST_F(WindowState, DisabledWindowsTakeNoClicksAndLoseTheFocus) {
  HWND hwnd = Make(50, 50);
  EXPECT_EQ(GetFocus(), hwnd);
  ClearRecord();
  EXPECT_FALSE(EnableWindow(hwnd, FALSE)) << "it was enabled";
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_TRUE(EnableWindow(hwnd, FALSE)) << "it was disabled";
  // The focus goes before the window is told of its new state. Two calls were made, but only the
  // one that changed something sent messages.
  ExpectSequence({{WM_KILLFOCUS}, {WM_ENABLE, kWParam, FALSE}}, hwnd, "disabling");
  ClearRecord();
  platform::user::InjectClick(100, 100);
  PumpWaiting();
  ExpectSequence({}, hwnd, "a click on a disabled window");
  EnableWindow(hwnd, TRUE);
  // The same point as before, so the enabled state alone accounts for the different result.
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

TEST_F(WindowState, TextAndLookupByClassAndCaption) {
  HWND hwnd = Make(50, 50);
  EXPECT_TRUE(SetWindowText(hwnd, "Ovametric Low"));
  char text[32];
  // Nine characters and the terminator fill the ten bytes that the call is told of, although the
  // array is larger.
  EXPECT_EQ(GetWindowText(hwnd, text, 10), 9) << "cut to the buffer less one";
  EXPECT_STREQ(text, "Ovametric");
  EXPECT_EQ(FindWindow("recorder", nullptr), hwnd) << "class names match without case";
  EXPECT_EQ(FindWindow(nullptr, "Ovametric Low"), hwnd);
  EXPECT_EQ(FindWindow("Recorder", "Ovametric"), nullptr);
  EXPECT_EQ(FindWindow("NoSuchClass", nullptr), nullptr);
  EXPECT_FALSE(UnregisterClass("Recorder", nullptr)) << "a window of the class exists";
  // The class can go only after this window, its last.
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClass("Recorder", nullptr));
}

TEST_F(WindowState, RegisteringTwiceFails) {
  WNDCLASS wc = {};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Recorder";
  // The class name is what clashes: the same structure is accepted once the name is changed.
  EXPECT_EQ(RegisterClass(&wc), 0);
  wc.lpszClassName = "Other";
  EXPECT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(CreateWindow("Missing", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr),
            nullptr);
}

TEST_F(WindowState, MinimizedWindowRestoresToItsRectangle) {
  HWND hwnd = Make(50, 60);
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(hwnd));
  RECT icon;
  GetWindowRect(hwnd, &icon);
  EXPECT_EQ(icon.right - icon.left, 32);
  EXPECT_GT(icon.top, 400) << "icons line up at the bottom of the desktop";
  // The icon's small rectangle must not become the normal one: place, width and focus all return
  // as they were before minimizing.
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_FALSE(IsIconic(hwnd));
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(GetFocus(), hwnd);
}

// One message box run: its button set, the script played while it is open, and the button id it
// must answer.
struct BoxCase {
  const char* what;
  UINT type;
  const char* keys;
  int answer;
};

TEST_F(WindowState, MessageBoxAnswersFromTheKeyboard) {
  // The first button has the focus at the start. With Yes, No and Cancel, Tab moves to No, while
  // Shift+Tab wraps round to Cancel and a second one goes back to No. Escape on a box with OK
  // alone answers OK, and a script that runs out answers Cancel.
  const BoxCase cases[] = {
      {"OK, Enter", MB_OK | MB_ICONEXCLAMATION, "key Enter", IDOK},
      {"OK, Escape", MB_OK, "key Escape", IDOK},
      {"Retry/Cancel, Enter", MB_RETRYCANCEL, "key Enter", IDRETRY},
      {"Retry/Cancel, Escape", MB_RETRYCANCEL, "key Escape", IDCANCEL},
      {"Retry/Cancel, Tab Enter", MB_RETRYCANCEL, "key Tab\nkey Enter", IDCANCEL},
      {"Yes/No, N", MB_YESNO, "key N", IDNO},
      {"Yes/No/Cancel, Tab Enter", MB_YESNOCANCEL, "key Tab\nkey Enter", IDNO},
      {"Yes/No/Cancel, Shift+Tab Enter", MB_YESNOCANCEL, "key Shift+Tab\nkey Enter", IDCANCEL},
      {"Yes/No/Cancel, Shift+Tab twice", MB_YESNOCANCEL, "key Shift+Tab\nkey Shift+Tab\nkey Enter",
       IDNO},
      {"Yes/No/Cancel, Alt+F4 before N", MB_YESNOCANCEL, "key Alt+F4\nkey N", IDCANCEL},
      {"script ends", MB_RETRYCANCEL, "", IDCANCEL},
  };
  HWND owner = Make(50, 50);
  for (const BoxCase& c : cases) {
    // Each case starts afresh, so a key left unread, such as the N after Alt+F4, cannot answer the
    // next box.
    platform::user::ResetForTest();
    RegisterRecorder(false);
    owner = Make(50, 50);
    // Loaded before the box opens, because MessageBox does not return until it has an answer.
    platform::user::LoadScriptText(std::string(c.keys) + "\n", ".");
    EXPECT_EQ(MessageBox(owner, "Too many clocks or timers", "KOVA", c.type), c.answer) << c.what;
    EXPECT_TRUE(IsWindowEnabled(owner)) << c.what;
  }
}

bool ClickCancel(const std::string&, std::string* error) {
  // A verb a later layer could add: press the box's second button with the mouse.
  HWND box = FindWindow("#MessageBox", nullptr);
  // Reports the failure through the error text and FALSE, for the case that the verb runs with no
  // box open.
  if (box == nullptr) {
    *error = "no box";
    return false;
  }
  // The two buttons and their gap span 64 + 16 + 64 = 144 pixels, so the second begins 8 to the
  // right of the centre; 20 more lands well inside it.
  RECT r;
  GetWindowRect(box, &r);
  // The two buttons of 64 pixels with 16 between are centred under the text.
  platform::user::InjectClick((r.left + r.right) / 2 + 8 + 20, r.bottom - 4 - 16 - 13);
  return true;
}

TEST_F(WindowState, MessageBoxAnswersAMouseClickAndScriptsTakeNewVerbs) {
  ASSERT_TRUE(platform::user::RegisterScriptCommand("click-cancel", ClickCancel));
  HWND owner = Make(50, 50);
  platform::user::LoadScriptText("click-cancel\n", ".");
  EXPECT_EQ(
      MessageBox(owner, "Too many clocks or timers", "KOVA", MB_RETRYCANCEL | MB_ICONEXCLAMATION),
      IDCANCEL);
  // An empty text shows that the verb was known and found its box. The answer alone would not
  // prove it, since a script that ends also gives Cancel.
  EXPECT_EQ(platform::user::ScriptErrors(), "");
  // A verb needs a name, so the empty one is refused.
  EXPECT_FALSE(platform::user::RegisterScriptCommand("", ClickCancel));
}

TEST_F(WindowState, TimersRunWhileAMessageBoxIsOpen) {
  HWND owner = Make(50, 50);
  SetTimer(owner, 1, 1000, nullptr);
  RecordOnly({WM_TIMER});
  ClearRecord();
  // Ticks come at 1000, 2000 and 3000 ms within the wait of 3500; Enter then closes the box before
  // a fourth is due.
  platform::user::LoadScriptText("wait 3500\nkey Enter\n", ".");
  EXPECT_EQ(MessageBox(owner, "text", nullptr, MB_OK), IDOK);
  EXPECT_EQ(Record().size(), 3u) << "three ticks reached the disabled owner meanwhile";
}

TEST(StringTable, LoadsByNumberAndCutsToTheBuffer) {
  char buffer[128];
  EXPECT_EQ(LoadString(RegisterTestResources(), kLongString, buffer, sizeof buffer), 30);
  EXPECT_STREQ(buffer, "Error registering window class");
  EXPECT_EQ(LoadString(RegisterTestResources(), kShortString, buffer, sizeof buffer), 23);
  EXPECT_STREQ(buffer, "Window creation failed!");
  // A size of 7 leaves room for six characters and the terminator; the answer counts the
  // characters copied.
  EXPECT_EQ(LoadString(RegisterTestResources(), kShortString, buffer, 7), 6);
  EXPECT_STREQ(buffer, "Window");
  // Filled beforehand, so that the empty text afterwards proves the call wrote a terminator for
  // the string it did not find.
  std::strcpy(buffer, "untouched");
  EXPECT_EQ(LoadString(RegisterTestResources(), 3, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST(Beeps, CountedAndSoundedByTheDisplay) {
  // Sets the count back to zero, since this test has no fixture to do it.
  platform::user::ResetForTest();
  MessageBeep(0);
  MessageBeep(0xFFFFFFFF);
  EXPECT_EQ(platform::user::BeepCount(), 2);
}

}  // namespace

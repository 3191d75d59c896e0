// Message boxes answering keys, clicks and scripts while timers run; the string table; beeps.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/user/message_recorder.h"
#include "tests/platform/user/test_resources.h"

using namespace user_test;

namespace {

// The inherited SetUp gives each test a fresh desktop and the Recorder class without a menu.
class MessageBoxes : public RecorderWindows {};

struct BoxCase {
  const char* what;
  UINT type;
  const char* keys;
  int answer;
};

TEST_F(MessageBoxes, MessageBoxAnswersFromTheKeyboard) {
  // The Tab rows rely on the focus going round in a ring: from Yes, Shift+Tab wraps to Cancel and
  // a second one reaches No. A box with OK alone answers IDOK even to Escape, and a script that
  // runs out answers IDCANCEL.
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
  // Each pass resets the desktop, so the class and the owner window have to be made again before
  // the box opens.
  for (const BoxCase& c : cases) {
    platform::user::ResetForTest();
    RegisterRecorder(false);
    owner = Make(50, 50);
    platform::user::LoadScriptText(std::string(c.keys) + "\n", ".");
    // MessageBox does not return until it is answered, so the script must be loaded before the
    // call. The owner is disabled meanwhile and must be enabled again afterwards.
    EXPECT_EQ(MessageBox(owner, "Too many clocks or timers", "KOVA", c.type), c.answer) << c.what;
    EXPECT_TRUE(IsWindowEnabled(owner)) << c.what;
  }
}

bool ClickCancel(const std::string&, std::string* error) {
  // A verb a later layer could add: press the box's second button with the mouse.
  HWND box = FindWindow("#MessageBox", nullptr);
  if (box == nullptr) {
    *error = "no box";
    return false;
  }
  // The two buttons and their gap take 64 + 16 + 64 = 144 pixels, so the second begins 8 right of
  // the centre. The click at 8 + 20 = 28 lands 20 pixels inside it.
  RECT r;
  GetWindowRect(box, &r);
  // The two buttons of 64 pixels with 16 between are centred under the text.
  platform::user::InjectClick((r.left + r.right) / 2 + 8 + 20, r.bottom - 4 - 16 - 13);
  return true;
}

TEST_F(MessageBoxes, MessageBoxAnswersAMouseClickAndScriptsTakeNewVerbs) {
  ASSERT_TRUE(platform::user::RegisterScriptCommand("click-cancel", ClickCancel));
  HWND owner = Make(50, 50);
  platform::user::LoadScriptText("click-cancel\n", ".");
  EXPECT_EQ(
      MessageBox(owner, "Too many clocks or timers", "KOVA", MB_RETRYCANCEL | MB_ICONEXCLAMATION),
      IDCANCEL);
  // An empty error text shows that the new verb ran and found its box; an empty verb name is
  // refused below.
  EXPECT_EQ(platform::user::ScriptErrors(), "");
  EXPECT_FALSE(platform::user::RegisterScriptCommand("", ClickCancel));
}

TEST_F(MessageBoxes, TimersRunWhileAMessageBoxIsOpen) {
  HWND owner = Make(50, 50);
  SetTimer(owner, 1, 1000, nullptr);
  RecordOnly({WM_TIMER});
  ClearRecord();
  // With a 1000 ms timer, 3500 ms hold the ticks at 1000, 2000 and 3000, and Enter comes well
  // before a fourth.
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
  // The result leaves out the terminating null: a buffer of 7 takes the 6 letters of "Window" and
  // the null.
  EXPECT_EQ(LoadString(RegisterTestResources(), kShortString, buffer, 7), 6);
  EXPECT_STREQ(buffer, "Window");
  // The old text proves that a missing string writes an empty one to the buffer as well as
  // returning 0.
  std::strcpy(buffer, "untouched");
  EXPECT_EQ(LoadString(RegisterTestResources(), 3, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST(Beeps, CountedAndSoundedByTheDisplay) {
  platform::user::ResetForTest();
  MessageBeep(0);
  MessageBeep(0xFFFFFFFF);
  EXPECT_EQ(platform::user::BeepCount(), 2);
}

}  // namespace

// The input script: bad lines are reported with their numbers and skipped, never fatal.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/kernel.h"
#include "platform/user/session.h"
#include "tests/platform/user/message_recorder.h"
#include "tests/platform/user/test_resources.h"

using namespace user_test;

namespace {

TEST(Script, BadLinesAreReportedAndSkipped) {
  platform::user::ResetForTest();
  RegisterRecorder();
  HWND hwnd = MakeRecorderWindow();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  RecordOnly({WM_COMMAND});
  ClearRecord();
  RunScript(
      "# a comment line\n"
      "wait soon\n"
      "frobnicate 3\n"
      "key Hyper+X\n"
      "key NoSuchKey\n"
      "click 10\n"
      "snapshot\n"
      "   \n"
      "mouse-move 5\n"
      "wheel 1 2 0\n"
      "menu " +
      std::to_string(kCmdChart) + "   # a command after the bad ones still runs\n");
  const std::string& errors = platform::user::ScriptErrors();
  EXPECT_NE(errors.find("2: wait needs milliseconds"), std::string::npos) << errors;
  EXPECT_NE(errors.find("3: unknown command \"frobnicate\""), std::string::npos) << errors;
  EXPECT_NE(errors.find("4: unknown modifier"), std::string::npos) << errors;
  EXPECT_NE(errors.find("5: unknown key \"NoSuchKey\""), std::string::npos) << errors;
  EXPECT_NE(errors.find("6: click needs X Y"), std::string::npos) << errors;
  EXPECT_NE(errors.find("7: snapshot needs a file name"), std::string::npos) << errors;
  EXPECT_NE(errors.find("9: mouse-move needs X Y"), std::string::npos) << errors;
  EXPECT_NE(errors.find("10: wheel needs X Y NOTCHES"), std::string::npos) << errors;
  ExpectSequence({{WM_COMMAND, kPosted | kWParam, kCmdChart}}, hwnd, "the good line");
}

TEST(Script, AMissingScriptFileIsRefused) {
  std::string error;
  EXPECT_FALSE(platform::user::LoadScript("/nonexistent/script.txt", &error));
  EXPECT_NE(error.find("cannot read the script /nonexistent/script.txt"), std::string::npos);
}

TEST(Script, TypedTextArrivesAsCharacters) {
  platform::user::ResetForTest();
  RegisterRecorder();
  HWND hwnd = MakeRecorderWindow();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  RecordOnly({WM_CHAR});
  ClearRecord();
  // The expected 'A' is upper case, so the script's capital must survive the trip from key to
  // character.
  RunScript("type Ab1!");
  ExpectSequence({{WM_CHAR, kPosted | kWParam, 'A'},
                  {WM_CHAR, kPosted | kWParam, 'b'},
                  {WM_CHAR, kPosted | kWParam, '1'},
                  {WM_CHAR, kPosted | kWParam, '!'}},
                 hwnd, "type Ab1!");
}

LRESULT QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// "keep-text": what the focused edit holds at that point of the script, before the script's end
// closes the windows.
std::string keptText;
bool KeepText(const std::string&, std::string*) {
  char text[1024] = {};
  GetWindowText(GetFocus(), text, sizeof text);
  keptText = text;
  return true;
}

// A `type` line far longer than the message queue holds keys for (each character is two to four
// key messages in a queue of 512) reaches an edit whole and in order, as a person typing it
// would; a `type` line after it follows it.
TEST(Script, ALongTypedLineArrivesWholeInAnEdit) {
  platform::user::ResetForTest();
  RegisterRecorder();
  HWND main = MakeRecorderWindow();
  ShowWindow(main, SW_SHOWNORMAL);
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(QuietDialogProc), nullptr);
  HWND dialog = CreateDialog(RegisterTestResources(), MAKEINTRESOURCE(kTestDialog), main, proc);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOWNORMAL);
  SetFocus(GetDlgItem(dialog, kDialogEdit));
  // Plain, shifted and unshifted punctuation: 600 characters.
  const std::string piece = "abc XYZ 0123 !?{}_+ =;.";  // 24 characters, no comment sign
  std::string text;
  while (text.size() < 600) text += piece;
  text.resize(600);
  ASSERT_EQ(GetFocus(), GetDlgItem(dialog, kDialogEdit));
  platform::user::RegisterScriptCommand("keep-text", KeepText);
  keptText.clear();
  RunScript("type " + text + "\ntype end\nkeep-text");
  EXPECT_EQ(keptText, text + "end");
  EXPECT_EQ(platform::user::ScriptErrors(), "");
  FreeProcInstance(proc);
  platform::user::ResetForTest();
}

// A program that posts more than its queue holds loses what does not fit, as it would on the
// system it was written for: PostMessage says so, and the first 512 arrive in order.
TEST(Script, AProgramThatFloodsItsOwnQueueLosesWhatDoesNotFit) {
  platform::user::ResetForTest();
  RegisterRecorder();
  HWND hwnd = MakeRecorderWindow();
  int posted = 0;
  for (int i = 0; i < 600; ++i)
    if (PostMessage(hwnd, WM_USER, static_cast<WPARAM>(i), 0))
      ++posted;
  EXPECT_EQ(posted, 512);
  MSG msg;
  int taken = 0;
  while (PeekMessage(&msg, hwnd, WM_USER, WM_USER, PM_REMOVE)) {
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(taken));
    ++taken;
  }
  EXPECT_EQ(taken, 512);
  platform::user::ResetForTest();
}

}  // namespace

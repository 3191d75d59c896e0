// The input script: bad lines are reported with their numbers and skipped, never fatal.
#include <gtest/gtest.h>

#include <string>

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
  RunScript("type Ab1!");
  ExpectSequence({{WM_CHAR, kPosted | kWParam, 'A'},
                  {WM_CHAR, kPosted | kWParam, 'b'},
                  {WM_CHAR, kPosted | kWParam, '1'},
                  {WM_CHAR, kPosted | kWParam, '!'}},
                 hwnd, "type Ab1!");
}

}  // namespace

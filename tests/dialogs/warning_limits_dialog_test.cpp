// "Warning Bell Thresholds" walked from its menu command: Enter steps through the fields and the
// letters, commits are normalised, OK stores every letter and re-evaluates at once, Cancel and
// the system menu's Close drop everything the dialog held.
#include <cstring>

#include "dialogs/dialog_commands.h"
#include "resources/resource_ids.h"
#include "tests/dialogs/program_dialogs.h"
#include "tests/support/script_lines.h"

namespace dialog_test {
namespace {

using survey_test::SetLimits;
using survey_test::TenthsDisk;
using test_support::ClickItem;

// A click on the radio button of drive d (3 for C:).
std::string ClickLetter(int d) {
  return ClickItem(IDC_BELL_DRIVE_BASE + d);
}

class WarningLimits : public ProgramDialogs {
 protected:
  void SetUp() override {
    ProgramDialogs::SetUp();
    for (int d = 1; d <= kLastDrive; ++d) SetLimits(d, "0", "0");
  }
  void Walk(const std::string& script) { RunCommand(RunWarningLimitsDialog, script); }
  static int CheckedLetter(const Checkpoint& c) {
    int letter = 0;
    for (int id = IDC_BELL_DRIVE_C; id <= IDC_BELL_DRIVE_Z; ++id)
      if (c.controls.at(id).check != 0) {
        EXPECT_EQ(letter, 0) << "two radio buttons checked";
        letter = id - IDC_BELL_DRIVE_BASE;
      }
    return letter;
  }
};

TEST_F(WarningLimits, EnterStepsFromFreeSpaceToPercentageToTheNextLetterAndZWrapsToC) {
  SetLimits(4, "300", "12");  // D:
  SetLimits(26, "8", "9");    // Z:
  Walk(
      "check start\n"
      "type 007\nkey Enter\ncheck free-entered\n"
      "type 15\nkey Enter\ncheck percent-entered\n" +
      ClickLetter(26) + "key Enter\nkey Enter\ncheck after-z\n" + ClickItem(IDOK));
  const Checkpoint& start = At("start");
  EXPECT_EQ(CheckedLetter(start), 3);
  EXPECT_EQ(start.focusId, IDC_BELL_FREE_EDIT);
  EXPECT_EQ(start.controls.at(IDC_BELL_FREE_EDIT).selEnd, 1);  // "0", selected whole

  // 007 is committed as 7 and shown so; the focus moves on, with the percentage selected.
  const Checkpoint& free = At("free-entered");
  EXPECT_EQ(free.controls.at(IDC_BELL_FREE_EDIT).text, "7");
  EXPECT_EQ(free.focusId, IDC_BELL_PERCENT_EDIT);
  EXPECT_EQ(free.controls.at(IDC_BELL_PERCENT_EDIT).selStart, 0);
  EXPECT_EQ(free.controls.at(IDC_BELL_PERCENT_EDIT).selEnd, 1);
  EXPECT_EQ(CheckedLetter(free), 3);

  // Enter in the percentage edit selects D: and shows its limits.
  const Checkpoint& percent = At("percent-entered");
  EXPECT_EQ(CheckedLetter(percent), 4);
  EXPECT_EQ(percent.focusId, IDC_BELL_FREE_EDIT);
  EXPECT_EQ(percent.controls.at(IDC_BELL_FREE_EDIT).text, "300");
  EXPECT_EQ(percent.controls.at(IDC_BELL_FREE_EDIT).selEnd, 3);
  EXPECT_EQ(percent.controls.at(IDC_BELL_PERCENT_EDIT).text, "12");

  // From Z:'s percentage edit the next letter is C:, showing what was committed for it.
  const Checkpoint& wrapped = At("after-z");
  EXPECT_EQ(CheckedLetter(wrapped), 3);
  EXPECT_EQ(wrapped.focusId, IDC_BELL_FREE_EDIT);
  EXPECT_EQ(wrapped.controls.at(IDC_BELL_FREE_EDIT).text, "7");
  EXPECT_EQ(wrapped.controls.at(IDC_BELL_PERCENT_EDIT).text, "15");

  EXPECT_STREQ(DriveTable.FreeLimit[3], "7");
  EXPECT_STREQ(DriveTable.PercentLimit[3], "15");
  EXPECT_STREQ(DriveTable.FreeLimit[4], "300");
  EXPECT_STREQ(DriveTable.FreeLimit[26], "8");
  EXPECT_STREQ(DriveTable.PercentLimit[26], "9");
}

TEST_F(WarningLimits, OkStoresTheTypedTextsInNormalisedForm) {
  struct Case {
    const char* typedFree;
    const char* typedPercent;
    const char* storedFree;
    const char* storedPercent;
  };
  const Case cases[] = {
      {"007", "05", "7", "5"},    // leading zeros dropped
      {"abc", "x", "0", "0"},     // letters alone are 0
      {"12ab", "9%", "12", "9"},  // digits up to the first non-digit
      {"-5", "-1", "-5", "-1"},   // a negative limit stays negative (and switches its test off)
      {" 42", "+3", "42", "3"},   // a blank and a sign before the digits
      {"", "", "0", "0"},         // an emptied edit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typedFree) + " / " + c.typedPercent);
    SetUp();
    // Backspace empties the selected text before anything is typed.
    auto typing = [](const char* text) {
      return *text == '\0' ? std::string() : std::string("type ") + text + "\n";
    };
    Walk("key Backspace\n" + typing(c.typedFree) + "key Tab\nkey Backspace\n" +
         typing(c.typedPercent) + ClickItem(IDOK));
    EXPECT_STREQ(DriveTable.FreeLimit[3], c.storedFree);
    EXPECT_STREQ(DriveTable.PercentLimit[3], c.storedPercent);
  }
}

TEST_F(WarningLimits, ATypedValueIsLostWhenAnotherLetterIsClicked) {
  SetLimits(3, "77", "5");
  Walk("type 99\n" + ClickLetter(5) + "check on-e\n" + ClickLetter(3) + "check back-on-c\n" +
       ClickItem(IDOK));
  EXPECT_EQ(At("on-e").controls.at(IDC_BELL_FREE_EDIT).text, "0");  // E:'s own limit
  EXPECT_EQ(At("on-e").focusId, IDC_BELL_FREE_EDIT);
  EXPECT_EQ(At("back-on-c").controls.at(IDC_BELL_FREE_EDIT).text, "77");
  EXPECT_STREQ(DriveTable.FreeLimit[3], "77");
  EXPECT_STREQ(DriveTable.FreeLimit[5], "0");
}

TEST_F(WarningLimits, CommittedValuesAreDroppedByCancelEscapeAndTheSystemMenusClose) {
  const std::string closes[] = {ClickItem(IDCANCEL), "key Escape\n", "key Alt+F4\n",
                                "key Alt+Space\nkey C\n"};
  for (const std::string& close : closes) {
    SCOPED_TRACE(close);
    SetUp();
    SetLimits(3, "77", "5");
    // C: and D: committed with Enter, then the dialog is left without OK.
    Walk(std::string("type 500\nkey Enter\ntype 50\nkey Enter\ntype 600\nkey Enter\n") + close);
    EXPECT_STREQ(DriveTable.FreeLimit[3], "77");
    EXPECT_STREQ(DriveTable.PercentLimit[3], "5");
    EXPECT_STREQ(DriveTable.FreeLimit[4], "0");
    EXPECT_EQ(platform::user::LiveDialogs(), 0);
  }
}

TEST_F(WarningLimits, OkReevaluatesAtOnceAgainstTheShownFigures) {
  platform::SimMachine machine;
  TenthsDisk(machine, 'C', 1000, 100);  // 10.0 MB free, 10.0%
  TenthsDisk(machine, 'E', 1000, 101);  // 10.1 MB free, 10.1%
  ScanMachine(machine);
  ASSERT_EQ(AnyUnderFree() | AnyUnderPercent(), 0);
  // C: gets a free-space limit of 10, E: a free-space limit of 10 and a percent limit of 11.
  Walk(
      "type 10\nkey Enter\nkey Enter\n"  // C:, then on to D:
      "key Enter\nkey Enter\n"           // D: untouched, on to E:
      "type 10\nkey Enter\ntype 11\n" +
      ClickItem(IDOK));
  EXPECT_EQ(DriveTable.UnderFreeLimit[3], 1);     // 10.0 is at the limit of 10
  EXPECT_EQ(DriveTable.UnderPercentLimit[3], 0);  // no percent limit
  EXPECT_EQ(DriveTable.UnderFreeLimit[5], 0);     // 10.1 is over it
  EXPECT_EQ(DriveTable.UnderPercentLimit[5], 1);  // 10.1% under 11, committed by OK itself
  EXPECT_EQ(AnyUnderFree(), 1);
  EXPECT_EQ(AnyUnderPercent(), 1);
  // Accepting the dialog does not ring the bell; the next refresh does.
  EXPECT_EQ(platform::user::BeepCount(), 0);
}

TEST_F(WarningLimits, ALetterThatIsNotPresentTakesLimitsAndStaysUnflagged) {
  platform::SimMachine machine;
  TenthsDisk(machine, 'C', 1000, 100);
  ScanMachine(machine);
  Walk(ClickLetter(20) + "type 5\nkey Enter\n" + ClickItem(IDOK));  // T:
  EXPECT_STREQ(DriveTable.FreeLimit[20], "5");
  EXPECT_EQ(DriveTable.UnderFreeLimit[20], 0);
  EXPECT_EQ(AnyUnderFree(), 0);
}

TEST_F(WarningLimits, ALongerValueFromTheConfigurationIsKeptWhenAcceptedUntouched) {
  SetLimits(3, "12345", "100");  // hand-edited, beyond what the edits let a person type
  Walk("check shown\n" + ClickItem(IDOK));
  EXPECT_EQ(At("shown").controls.at(IDC_BELL_FREE_EDIT).text, "12345");
  EXPECT_STREQ(DriveTable.FreeLimit[3], "12345");
  EXPECT_STREQ(DriveTable.PercentLimit[3], "100");
}

}  // namespace
}  // namespace dialog_test

// The row of a drive's report line, checked against the lines a scan wrote.
#include "survey/shown_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "survey_fixture.h"

namespace {

using survey_test::SurveyTest;
using survey_test::TenthsDisk;

struct ShownCase {
  const char* absent;  // letters of C: to Z: the machine has no drive for
  const char* hidden;  // letters the user hides
  int lastRow;         // the row of the last shown drive's line; 0 for none
  const char* what;
};

class ShownRowsTest : public SurveyTest {};

TEST_F(ShownRowsTest, EachShownDriveFindsItsOwnLineAndNoOtherDriveFindsARow) {
  const ShownCase cases[] = {
      {"", "", 24, "all 24 drives shown: Z: on the last drive row"},
      {"", "D", 23, "a hidden drive moves the rows behind it up"},
      {"EFG", "CZ", 19, "gaps and hidden drives at both ends"},
      {"DEFGHIJKLMNOPQRSTUVWXYZ", "", 1, "C: alone"},
      {"DEFGHIJKLMNOPQRSTUVWXYZ", "C", 0, "the only drive hidden: no row"},
      {"CDEFGHIJKLMNOPQRSTUVWXYZ", "", 0, "no drive at all"},
  };
  for (const ShownCase& c : cases) {
    ResetDriveTable();
    const std::string absent = c.absent, hidden = c.hidden;
    platform::SimMachine machine;
    for (char letter = 'C'; letter <= 'Z'; ++letter)
      if (absent.find(letter) == std::string::npos)
        TenthsDisk(machine, letter, 1000, 500);
    Use(machine);
    for (char letter : hidden) DriveTable.Skipped[letter - 'A' + 1] = 1;
    started_ = false;  // each machine is a new start: a refresh would unhide drives that came
    Refresh();

    int lastRow = 0;
    for (int d = 1; d <= kLastDrive; ++d) {
      const char letter = DriveLetter(d);
      const bool shown = d >= kFirstSurveyedDrive && absent.find(letter) == std::string::npos &&
                         hidden.find(letter) == std::string::npos;
      const int row = ShownRowOf(d);
      EXPECT_EQ(IsShownDrive(d), shown) << c.what << ", " << letter << ":";
      if (!shown) {
        EXPECT_EQ(row, 0) << c.what << ", " << letter << ":";
        continue;
      }
      ASSERT_GT(row, lastRow) << c.what << ", " << letter << ":";
      EXPECT_EQ(Row(row).substr(2, 2), (std::string{letter, ':'})) << c.what << ", row " << row;
      lastRow = row;
    }
    EXPECT_EQ(lastRow, c.lastRow) << c.what;
    EXPECT_EQ(Row(lastRow + 1), "") << c.what << ": the empty row ends the drive lines";
  }
}

TEST_F(ShownRowsTest, LettersOutsideTheSurveyHaveNoRow) {
  // A: and B: are never surveyed, whatever their entries hold; 0 and 27 are no drive.
  DriveTable.PresentNow[1] = DriveTable.PresentNow[2] = DriveTable.PresentNow[3] = 1;
  EXPECT_EQ(ShownRowOf(1), 0);
  EXPECT_EQ(ShownRowOf(2), 0);
  EXPECT_EQ(ShownRowOf(3), 1);
  EXPECT_EQ(ShownRowOf(0), 0);
  EXPECT_EQ(ShownRowOf(kDriveEntries), 0);
}

}  // namespace

// The warning limits against the figures that the scan wrote into the report lines.
#include "survey/evaluate_thresholds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "survey/decimal_text.h"
#include "survey_fixture.h"

namespace {

using platform::SimMachine;
using survey_test::SetLimits;
using survey_test::SurveyTest;
using survey_test::TenthsDisk;

struct LimitCase {
  uint32_t totalTenths;
  uint32_t freeTenths;
  const char* freeLimit;
  const char* percentLimit;
  bool underFree;
  bool underPercent;
  const char* what;
};

class EvaluateThresholdsTest : public SurveyTest {};

TEST_F(EvaluateThresholdsTest, DriveIsUnderALimitWhenItsShownFigureIsAtMostTheLimit) {
  const LimitCase cases[] = {
      {1000, 100, "10", "0", true, false, "10.0 MB, limit 10"},
      {1000, 101, "10", "0", false, false, "10.1 MB, limit 10"},
      {1000, 200, "0", "20", false, true, "20.0%, limit 20"},
      {1000, 201, "0", "20", false, false, "20.1%, limit 20"},
      {1000, 100, "11", "10", true, true, "both tests at once"},
      {1000, 0, "0", "0", false, false, "a limit of 0 switches the test off"},
      {1000, 0, "", "", false, false, "an empty limit"},
      {1000, 0, "-5", "-1", false, false, "a negative limit"},
      {1000, 0, "abc", "x9", false, false, "letters read as 0"},
      {1000, 120, " \t12", "+12", true, true, "blanks, tabs and a sign before the digits"},
      {1000, 70, "7x", "007", true, true, "digits up to the first non-digit"},
      // Free figures of today's drives pass 32,767 MB, and a five-digit limit compares whole.
      {800000, 400000, "40000", "0", true, false, "40000.0 MB, limit 40000"},
      {800000, 400000, "39999", "0", false, false, "40000.0 MB, limit 39999"},
      {800000, 400001, "99999", "0", true, false, "40000.1 MB, limit 99999"},
      {1400000, 700000, "5000", "0", false, false, "70000.0 MB is far above 5000"},
      // About 2 TB: the total is wider than its field and pushes the free figure to the right.
      {19531250, 10000, "1000", "0", true, false, "1000.0 MB free on a wide line"},
      {19531250, 10000, "999", "1", false, true, "0.1% free on a wide line"},
  };
  for (const LimitCase& c : cases) {
    ResetDriveTable();
    SimMachine machine;
    TenthsDisk(machine, 'C', c.totalTenths, c.freeTenths);
    Use(machine);
    SetLimits(3, c.freeLimit, c.percentLimit);
    Refresh();
    EXPECT_EQ(DriveTable.UnderFreeLimit[3], c.underFree ? 1 : 0) << c.what << "\n" << Row(1);
    EXPECT_EQ(DriveTable.UnderPercentLimit[3], c.underPercent ? 1 : 0) << c.what << "\n" << Row(1);
    EXPECT_EQ(AnyUnderFree(), DriveTable.UnderFreeLimit[3]) << c.what;
    EXPECT_EQ(AnyUnderPercent(), DriveTable.UnderPercentLimit[3]) << c.what;
  }
}

TEST_F(EvaluateThresholdsTest, EachShownDriveIsComparedWithItsOwnRow) {
  SimMachine machine;
  TenthsDisk(machine, 'C', 10000, 5000);  // 500.0 MB free
  // D: absent
  TenthsDisk(machine, 'E', 10000, 500);   // 50.0 MB free, 5.0%
  TenthsDisk(machine, 'F', 10000, 10);    // skipped
  TenthsDisk(machine, 'G', 10000, 9000);  // 900.0 MB free, 90.0%
  Use(machine);
  DriveTable.Skipped[6] = 1;
  SetLimits(3, "100", "0");  // C: 500.0 MB is not under 100
  SetLimits(4, "9999", "99");
  SetLimits(5, "100", "5");  // E: is under both
  SetLimits(6, "9999", "99");
  SetLimits(7, "0", "90");  // G: under its percent limit only
  Refresh();

  const uint16_t underFree[] = {1, 0, 0, 0, 0, 1, 0, 0};  // entry 0 is AnyUnderFree
  const uint16_t underPercent[] = {1, 0, 0, 0, 0, 1, 0, 1};
  for (int d = 0; d <= 7; ++d) {
    EXPECT_EQ(DriveTable.UnderFreeLimit[d], underFree[d]) << d;
    EXPECT_EQ(DriveTable.UnderPercentLimit[d], underPercent[d]) << d;
  }
}

TEST_F(EvaluateThresholdsTest, EvaluationClearsTheFlagsOfEveryEarlierOne) {
  SimMachine machine;
  TenthsDisk(machine, 'C', 1000, 10);
  TenthsDisk(machine, 'D', 1000, 10);
  Use(machine);
  SetLimits(3, "5", "5");
  SetLimits(4, "5", "5");
  Refresh();
  ASSERT_EQ(AnyUnderFree(), 1);
  ASSERT_EQ(DriveTable.UnderPercentLimit[4], 1);

  DriveTable.Skipped[3] = 1;  // hidden drives carry no flags
  SetLimits(4, "0", "0");
  EvaluateThresholds();  // as the dialog does on OK, with the lines of the last scan
  for (int d = 0; d < kDriveEntries; ++d) {
    EXPECT_EQ(DriveTable.UnderFreeLimit[d], 0) << d;
    EXPECT_EQ(DriveTable.UnderPercentLimit[d], 0) << d;
  }
}

TEST(DecimalTextToInt, ReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    int32_t value;
  } const cases[] = {
      {"0", 0},
      {"", 0},
      {"42", 42},
      {"  \t-17x", -17},
      {"+007", 7},
      {"abc", 0},
      {"- 5", 0},
      {"\n5", 0},
      {"99999", 99999},
      {"40000", 40000},
      {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalTextToInt(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace

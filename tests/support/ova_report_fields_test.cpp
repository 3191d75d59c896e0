// The field reader that the tests of ova's figures share: it finds the figures however wide they
// are and whatever the label holds, and takes no other line for a drive line.
#include "tests/support/ova_report_fields.h"

#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace {

using test_support::OvaDriveFigures;
using test_support::OvaFigures;

TEST(OvaReportFields, ReadsFiguresOfAnyWidthAndLabelsWithBlanks) {
  struct Case {
    const char* line;
    OvaFigures expected;
  };
  const Case cases[] = {
      {"  C: SYSTEM          8384.0 MB     2669.3 MB     31.8%",
       {' ', 'C', "SYSTEM", "8384.0", "2669.3", "31.8"}},
      // A total of eight digits pushes the rest of the line one column to the right.
      {"  C:                264212.1 MB    78903.8 MB     29.9%",
       {' ', 'C', "", "264212.1", "78903.8", "29.9"}},
      {"# Z: FAR AWAY       12345678.9 MB    12345678.9 MB    100.0%",
       {'#', 'Z', "FAR AWAY", "12345678.9", "12345678.9", "100.0"}},
      {"^ G:                    4.1 MB        4.0 MB     96.9%",
       {'^', 'G', "", "4.1", "4.0", "96.9"}},
  };
  for (const Case& c : cases) {
    const std::optional<OvaFigures> read = OvaDriveFigures(c.line);
    ASSERT_TRUE(read.has_value()) << c.line;
    EXPECT_EQ(read->symbol, c.expected.symbol) << c.line;
    EXPECT_EQ(read->letter, c.expected.letter) << c.line;
    EXPECT_EQ(read->label, c.expected.label) << c.line;
    EXPECT_EQ(read->total, c.expected.total) << c.line;
    EXPECT_EQ(read->free, c.expected.free) << c.line;
    EXPECT_EQ(read->percent, c.expected.percent) << c.line;
  }
}

TEST(OvaReportFields, OtherLinesAreNoDriveLines) {
  const char* const others[] = {
      "  Drive               Total          Free        %Free ",
      "  Total:            264212.1 MB    78903.8 MB     29.9%",
      "^ E: OFFLINE",
      "  C: SYSTEM          8384.0 MB     2669.3",  // cut short
      "",
  };
  for (const char* line : others) EXPECT_FALSE(OvaDriveFigures(line).has_value()) << line;
}

// The sample PC's network drive has a total of eight digits; read from the real report, every
// drive is found with the figures it prints.
TEST(OvaReportFields, ReadsEveryDriveOfTheSamplePcsReport) {
  ova_test::ProgramRun run;
  run.variables = {{"OVAMETRIC_PC", "sample"}, {"LC_ALL", "C"}};
  const ova_test::ProgramResult result = ova_test::RunProgram(ova_test::OvaPath(), run);
  ASSERT_EQ(result.exitCode, 0) << result.failure << result.error;
  const std::map<char, OvaFigures> drives = test_support::OvaDrives(result.output);
  std::string letters;
  for (const auto& [letter, figures] : drives) letters += letter;
  EXPECT_EQ(letters, "CDEFGHN") << result.output;
  ASSERT_TRUE(drives.count('N')) << result.output;
  EXPECT_EQ(drives.at('N').label, "SERVER");
  EXPECT_EQ(drives.at('N').total, "256000.0");
  EXPECT_EQ(drives.at('N').free, "79012.3");
  EXPECT_EQ(drives.at('N').percent, "30.9");
}

}  // namespace

// The header, drive and Total lines: fixed columns, and the last decimal of every figure as the
// single-precision arithmetic of the lines gives it.
#include "survey/report_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::string DriveLine(char symbol, char letter, const char* label, uint64_t total, uint64_t free) {
  ReportRow row;
  std::memset(row, 'x', sizeof row);
  WriteDriveLine(row, symbol, letter, label, total, free);
  return row;
}

std::string TotalLine(float totalSum, float freeSum) {
  ReportRow row;
  WriteTotalLine(row, totalSum, freeSum);
  return row;
}

TEST(ReportLines, HeaderWordsStandAtTheirColumns) {
  ReportRow row;
  WriteHeaderLine(row);
  const std::string header = row;
  EXPECT_EQ(header, "  Drive               Total          Free        %Free ");
  EXPECT_EQ(header.size(), 55u);
  EXPECT_EQ(header.substr(kHeaderDriveColumn, 5), "Drive");
  EXPECT_EQ(header.substr(kHeaderTotalColumn, 5), "Total");
  EXPECT_EQ(header.substr(kHeaderFreeColumn, 4), "Free");
  EXPECT_EQ(header.substr(kHeaderPercentColumn, 5), "%Free");
}

TEST(ReportLines, DriveLineFieldsStandAtTheirColumns) {
  const std::string line = DriveLine('#', 'E', "DATA", 104857600, 1024000);
  EXPECT_EQ(line, "# E: DATA             102.4 MB        1.0 MB      1.0%");
  ASSERT_EQ(line.size(), size_t{kDriveLineLength});
  EXPECT_EQ(line[0], '#');
  EXPECT_EQ(line.substr(2, 2), "E:");
  EXPECT_EQ(line.substr(5, 11), "DATA       ");  // padded to 11
  EXPECT_EQ(line.substr(kTotalFieldColumn, 10), "  102.4 MB");
  EXPECT_EQ(line.substr(kFreeFieldColumn, kFreeFieldEnd - kFreeFieldColumn), "    1.0");
  EXPECT_EQ(line.substr(kFreeFieldEnd, 3), " MB");
  EXPECT_EQ(line.substr(kPercentFieldColumn, kPercentFieldEnd - kPercentFieldColumn), "  1.0");
  EXPECT_EQ(line[kPercentFieldEnd], '%');

  // No label: 11 blanks keep the numbers in their columns.
  const std::string unlabelled = DriveLine(' ', 'C', "           ", 102400000, 51200000);
  EXPECT_EQ(unlabelled, "  C:                  100.0 MB       50.0 MB     50.0%");
}

struct FigureCase {
  uint64_t bytes;
  const char* shown;  // the "%7.1f" field
  const char* why;
};

TEST(ReportLines, FiguresHaveTheLastDecimalOfSinglePrecisionBytes) {
  const FigureCase cases[] = {
      {0, "    0.0", "empty"},
      {1024000, "    1.0", "one megabyte of 1,024,000 bytes"},
      {104857600, "  102.4", "100 binary megabytes"},
      {102400000, "  100.0", ""},
      {2043750336, " 1995.9",
       "rounded to single precision first: exactly it is 1995.85 less a bit"},
      {1022412705, "  998.4", "the product with the factor is not rounded to single precision"},
      {4294967295u, " 4194.3", "the largest 32-bit count"},
      {5000000000u, " 4882.8", "past 4 GiB: right, not wrapped to 688.5"},
      {8589934592u, " 8388.6", "8 GiB, which 32 bits would wrap to 0"},
      {1099511627776u, "1073741.9", "1 TiB: the single-precision factor shows in the last decimal"},
  };
  for (const FigureCase& c : cases) {
    const std::string line = DriveLine(' ', 'C', "", c.bytes, c.bytes);
    const std::string shown = c.shown;
    EXPECT_EQ(line.substr(kTotalFieldColumn, shown.size()), shown) << c.bytes << ": " << c.why;
    // The free field follows the total field and its unit, wherever a wide total pushed it.
    EXPECT_EQ(line.substr(kTotalFieldColumn + shown.size() + 7, shown.size()), shown) << c.bytes;
  }
}

TEST(ReportLines, PercentIsTheQuotientOfTheByteCounts) {
  EXPECT_EQ(DriveLine(' ', 'C', "", 3, 1).substr(kPercentFieldColumn), " 33.3%");
  EXPECT_EQ(DriveLine(' ', 'C', "", 3, 2).substr(kPercentFieldColumn), " 66.7%");
  EXPECT_EQ(DriveLine(' ', 'C', "", 1000, 1000).substr(kPercentFieldColumn), "100.0%");
  // A drive whose volume files took all its space shows 0.0 instead of dividing by zero.
  EXPECT_EQ(DriveLine('!', 'C', "", 0, 5000).substr(kPercentFieldColumn), "  0.0%");
  // More free than usable bytes (a sparse volume file, free space that DOS counts for the whole
  // drive): all of it is free, never more.
  EXPECT_EQ(DriveLine('!', 'C', "", 40000000, 47040000).substr(kPercentFieldColumn), "100.0%");
}

TEST(ReportLines, TotalLineNumbersStandInTheDriveLineColumns) {
  EXPECT_EQ(TotalLine(104857600.0f, 1024000.0f),
            "  Total:              102.4 MB        1.0 MB      1.0%");
  // No drive shown: a total sum of 0 counts as 1.0.
  EXPECT_EQ(TotalLine(0.0f, 0.0f), "  Total:                0.0 MB        0.0 MB      0.0%");
  // Drives with free space but nothing usable: 0.0%, as each of their lines shows, not the free
  // sum over the 1.0 that stands in for the total.
  EXPECT_EQ(TotalLine(0.0f, 4096000.0f), "  Total:                0.0 MB        4.0 MB      0.0%");
  EXPECT_EQ(TotalLine(40960000.0f, 48168960.0f),
            "  Total:               40.0 MB       47.0 MB    100.0%");
}

TEST(ReportLines, TotalSumsAreStoredInSinglePrecisionAfterEveryAddition) {
  struct SumCase {
    uint64_t first, second;
    const char* shown;
    const char* why;
  } const cases[] = {
      {4186666648u, 396296294u, " 4475.6", "exactly the two drives hold 4475.5 MB"},
      {4209999979u, 2569135776u, " 6620.2",
       "each addition is rounded once: rounding both counts first would give 6620.3"},
  };
  for (const SumCase& c : cases) {
    const float sum = AddToSum(AddToSum(0.0f, c.first), c.second);
    EXPECT_EQ(TotalLine(sum, 0.0f).substr(kTotalFieldColumn, 7), c.shown) << c.why;
  }
}

TEST(ReportLines, FiguresAreReadBackWhereverTheyStand) {
  struct ReadCase {
    std::string line;
    double free;
    double percent;
    int freeEnd;
  } const cases[] = {
      {DriveLine(' ', 'C', "MB MB", 104857600, 1024000), 1.0, 1.0, kFreeFieldEnd},
      {DriveLine(' ', 'C', "", 1999999991808u, 51200000000u), 50000.0, 2.6, kFreeFieldEnd + 2},
      {DriveLine(' ', 'C', "", 1999999991808u, 1999999991808u), 1953125.1, 100.0,
       kFreeFieldEnd + 4},
      {TotalLine(104857600.0f, 1024000.0f), 1.0, 1.0, kFreeFieldEnd},
      {"", 0.0, 0.0, kFreeFieldEnd},
  };
  for (const ReadCase& c : cases) {
    EXPECT_DOUBLE_EQ(LineFreeMegabytes(c.line.c_str()), c.free) << c.line;
    EXPECT_DOUBLE_EQ(LinePercentFree(c.line.c_str()), c.percent) << c.line;
    EXPECT_EQ(LineFreeFigureEnd(c.line.c_str()), c.freeEnd) << c.line;
  }
}

// The figures as the views cut them out: each field with its unit, where a fitting line keeps
// them and behind a wider figure that moved them.
TEST(ReportLines, FigureSpansFollowWiderFigures) {
  struct SpanCase {
    std::string line;
    std::string total, free, percent;
  } const cases[] = {
      {DriveLine(' ', 'C', "MB MB", 104857600, 1024000), "  102.4 MB", "    1.0 MB", "  1.0%"},
      // 256000.0 MB: one column wider, the free and percent fields one further right.
      {DriveLine('#', 'N', "SERVER", 262144000000u, 80908595200u), "256000.0 MB", "79012.3 MB",
       " 30.9%"},
      {DriveLine(' ', 'C', "", 1999999991808u, 1999999991808u), "1953125.1 MB", "1953125.1 MB",
       "100.0%"},
      {TotalLine(104857600.0f, 1024000.0f), "  102.4 MB", "    1.0 MB", "  1.0%"},
  };
  for (const SpanCase& c : cases) {
    const LineFigures f = LineFigureSpans(c.line.c_str());
    auto cut = [&](FigureSpan s) { return c.line.substr(s.begin, s.end - s.begin); };
    EXPECT_EQ(cut(f.total), c.total) << c.line;
    EXPECT_EQ(cut(f.free), c.free) << c.line;
    EXPECT_EQ(cut(f.percent), c.percent) << c.line;
  }
  const LineFigures fitting = LineFigureSpans(DriveLine(' ', 'C', "", 104857600, 1024000).c_str());
  EXPECT_EQ(fitting.total.begin, 20);
  EXPECT_EQ(fitting.total.end, 30);
  EXPECT_EQ(fitting.free.begin, 34);
  EXPECT_EQ(fitting.free.end, 44);
  EXPECT_EQ(fitting.percent.begin, 48);
  EXPECT_EQ(fitting.percent.end, 54);
  // Short or empty rows give empty spans, never a cut past the line's end.
  for (const char* line : {"", "  C: SHORT"}) {
    const LineFigures none = LineFigureSpans(line);
    EXPECT_EQ(none.total.begin, none.total.end) << line;
    EXPECT_EQ(none.free.begin, none.free.end) << line;
    EXPECT_EQ(none.percent.begin, none.percent.end) << line;
  }
}

TEST(ReportLines, NoLineIsEverCut) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  // The widest figures 64-bit counts can give: the largest total and free, and a free count far
  // beyond a total of one byte.
  const std::string widest = DriveLine('>', 'Z', "ABCDEFGHIJK", 1, kMax);
  EXPECT_LT(widest.size(), size_t{kReportRowBytes});
  EXPECT_EQ(widest.back(), '%');
  EXPECT_NE(widest.find("18014399365120.0 MB"), std::string::npos) << widest;
  const std::string largest = DriveLine('>', 'Z', "ABCDEFGHIJK", kMax, kMax);
  EXPECT_EQ(largest.substr(kTotalFieldColumn),
            "18014399365120.0 MB    18014399365120.0 MB    100.0%");

  float totals = 0.0f;
  float frees = 0.0f;
  for (int drive = 0; drive < 24; ++drive) {
    totals = AddToSum(totals, kMax);
    frees = AddToSum(frees, kMax);
  }
  const std::string total = TotalLine(0.0f, frees);
  EXPECT_LT(total.size(), size_t{kReportRowBytes});
  EXPECT_EQ(total.back(), '%');
  const std::string full = TotalLine(totals, frees);
  EXPECT_EQ(full.back(), '%');
}

}  // namespace

// The direction of a changed report row, on lines that fit their fields and on lines that wide
// figures pushed to the right.
#include "winapp/row_compare.h"

#include <gtest/gtest.h>

#include <string>

#include "survey/report_lines.h"

namespace {

std::string Line(uint64_t totalMb, uint64_t freeBytes, const char* label = "DATA") {
  ReportRow row;
  WriteDriveLine(row, ' ', 'C', label, totalMb * 1024000, freeBytes);
  return row;
}

constexpr uint64_t kMb = 1024000;

TEST(RowCompare, TheFreeFigureDecidesAsFarAsItReaches) {
  struct Case {
    std::string before, now;
    bool down;
    const char* why;
  } const cases[] = {
      {Line(500, 200 * kMb), Line(500, 150 * kMb), true, "free went down"},
      {Line(500, 200 * kMb), Line(500, 250 * kMb), false, "free went up"},
      {Line(1, kMb / 2), Line(1, kMb / 2 + 10000), false, "only the percentage changed"},
      {Line(500, 200 * kMb, "A"), Line(500, 200 * kMb, "B"), false, "label compares as text"},
      // 10 TB and more: the free figure ends past column 41, so the first 42 characters alone
      // would not see it change.
      {Line(10000000, 5000001 * kMb), Line(10000000, 5000000 * kMb), true,
       "free of a 10 TB drive went down by 1 MB"},
      {Line(10000000, 5000000 * kMb), Line(10000000, 5000001 * kMb), false,
       "free of a 10 TB drive went up by 1 MB"},
      // Crossing 100,000 MB the free figure grows a digit: as text "100000.0" sorts below
      // " 99999.9", as numbers it is above.
      {Line(200000, 99999 * kMb), Line(200000, 100001 * kMb), false, "free grew past 100,000 MB"},
      {Line(200000, 100001 * kMb), Line(200000, 99999 * kMb), true, "free fell below 100,000 MB"},
      {Line(90000, 1000 * kMb), Line(120000, 1000 * kMb), false, "the total grew a digit"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareRowFigures(c.before.c_str(), c.now.c_str()) < 0, c.down) << c.why << "\n"
                                                                              << c.before << "\n"
                                                                              << c.now;
  }
}

}  // namespace

// The exclusion list that /X options build: letters from the fourth character on, several
// options adding to one list, and a list that is given more letters than it has room for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosedition/options.h"
#include "tests/dosedition/ova_in_process.h"

namespace {

class ExcludeList : public ova_test::OvaInProcess {};

// The drive numbers in ExcludeList up to its first end mark.
std::vector<int> ExcludedDrives() {
  std::vector<int> drives;
  for (int slot = 1;
       slot <= ova::kExcludeSlots && ova::Options.ExcludeList[slot] != ova::kExcludeEndMark; ++slot)
    drives.push_back(ova::Options.ExcludeList[slot]);
  return drives;
}

struct ExcludeCase {
  std::vector<std::string> arguments;
  std::vector<int> drives;
};

TEST_F(ExcludeList, ExcludeOptionsFillOneListInTheOrderGiven) {
  const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::vector<int> allDrives = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                      14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
  const ExcludeCase cases[] = {
      {{"/x=ce", "-x:f"}, {3, 5, 6}},
      {{"/XCE"}, {5}},      // the third character is not looked at
      {{"/X=C1E"}, {3}},    // the digit ends the list
      {{"/X=cC"}, {3, 3}},  // a letter named twice is stored twice
      {{"/X", "/X=", "/XY"}, {}},
      // 26 repeats of C fill the list; E still gets in, by dropping the repeats.
      {{"/X=" + std::string(26, 'C') + "E"}, {3, 5}},
      {{"/X=" + std::string(25, 'C'), "/X=DD"},
       {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4}},
      {{"/X=" + std::string(26, 'C'), "/X=DD"}, {3, 4, 4}},  // room again after the drop
      // All 26 letters and more: every one excluded, slot 27 keeps its end mark.
      {{"/X=" + all, "/X=AZ"}, allDrives},
      {{"/X=CC" + all}, {3,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                         14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}},
  };
  for (const ExcludeCase& c : cases) {
    Use(platform::SimMachine{});
    Run(std::vector<std::string>(c.arguments));
    std::string words;
    for (const std::string& a : c.arguments) words += a + " ";
    EXPECT_EQ(ExcludedDrives(), c.drives) << words;
    EXPECT_EQ(ova::Options.ExcludeList[ova::kExcludeSlots], ova::kExcludeEndMark) << words;
    EXPECT_EQ(ova::Options.ExcludeGiven, 1) << words;
  }
}

TEST_F(ExcludeList, EveryLetterGivenToManyExcludeOptionsIsLeftOut) {
  platform::SimMachine machine;
  for (char letter : {'C', 'D', 'E', 'F'}) {
    machine.Drive(letter).totalClusters = 100;
  }
  Use(std::move(machine));
  // 26 copies of C, then D and F: only E is reported.
  const ova_test::RunResult result = Run({"/X=" + std::string(26, 'C'), "/X=DF"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.output.find("  E: "), std::string::npos) << result.output;
  for (const char* absent : {"  C: ", "  D: ", "  F: "}) {
    EXPECT_EQ(result.output.find(absent), std::string::npos) << absent;
  }
}

}  // namespace

// Ctrl-C during a run: the handler runs at the next DOS call boundary, puts the saved screen and
// cursor back in graph mode, moves the cursor one row up and ends the run with "User Aborted!".
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "platform/console/break_signal.h"
#include "tests/dosedition/ova_in_process.h"

namespace {

class UserAbort : public ova_test::OvaInProcess {};

using ova_test::kBanner;
using ova_test::kHeader;
using ova_test::kRule;
using platform::SimMachine;

// A PC on which a program writes over the screen, moves the cursor and presses Ctrl-C while
// drive C:'s root is being searched.
class InterruptedPc : public platform::SimulatedPc {
 public:
  using SimulatedPc::SimulatedPc;
  platform::DriveCall FindFirst(const char* pattern, uint16_t attributes,
                                platform::FindRecord& record) override {
    if (pattern[0] == 'C') {
      TextScreen().fill('#');
      SetCursor(moveToRow, 7);
      platform::RequestBreak();
    }
    return SimulatedPc::FindFirst(pattern, attributes, record);
  }
  int moveToRow = 0;
};

struct AbortCase {
  const char* option;  // "" or "/G"
  int startRow;        // cursor row when the run starts, column 30
  int moveToRow;       // cursor row when Ctrl-C comes, column 7
  int endRow;
  int endColumn;
  bool screenBack;
};

TEST_F(UserAbort, UserAbortRestoresAndMovesTheCursorUp) {
  const AbortCase cases[] = {
      {"", 0, 12, 11, 7, false},
      {"", 0, 0, 0, 7, false},  // top row: the cursor stays on it
      {"/G", 9, 20, 8, 30, true},
      {"/G", 0, 20, 0, 30, true},  // graph mode from the top row
  };
  for (const AbortCase& c : cases) {
    SimMachine machine;
    machine.Drive('C').totalClusters = 100;
    machine.Drive('D').totalClusters = 100;
    auto& pc = Use(std::make_unique<InterruptedPc>(std::move(machine)));
    std::array<uint8_t, 4000> before;
    for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint8_t>(i * 7);
    pc.TextScreen() = before;
    pc.SetCursor(c.startRow, 30);
    pc.moveToRow = c.moveToRow;

    const ova_test::RunResult result = Run({c.option});
    const std::string label = std::string(c.option) + " from row " + std::to_string(c.startRow);
    EXPECT_EQ(result.exitCode, 1) << label;
    EXPECT_EQ(result.error, "\nUser Aborted!\n") << label;
    const std::string printed =
        kBanner + (c.screenBack ? "getting drive information..." : kHeader + kRule);
    EXPECT_EQ(result.output, printed) << label;
    int row = -1;
    int column = -1;
    pc.GetCursor(row, column);
    EXPECT_EQ(row, c.endRow) << label;
    EXPECT_EQ(column, c.endColumn) << label;
    EXPECT_EQ(pc.TextScreen() == before, c.screenBack) << label;
  }
}

}  // namespace

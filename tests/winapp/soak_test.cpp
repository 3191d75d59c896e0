// A quarter of an hour of virtual time with the window: drives filling, emptying, coming, going
// and changing kind, dialogs opening, the view switching. The soak program checks every second
// and answers 0 only when the report lines, the trace's colours, the layers' counts, the memory
// and the allocations all held (scripts/soak.sh runs it for a whole day).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/platform/scratch_folder.h"
#include "tests/support/child_process.h"

namespace {

TEST(Soak, AQuarterHourOfChangingDrivesLeavesNothingBehind) {
  ScratchFolder folder;
  test_support::Child soak;
  const std::filesystem::path output = folder.File("soak.txt");
  test_support::Spawn(&soak, {OVAMETRIC_BINARY_DIR "/tests/kova_soak", "0.25"}, {}, output);
  ASSERT_TRUE(soak.Exited(120000));
  const std::string report = test_support::ReadFile(output);
  EXPECT_TRUE(WIFEXITED(soak.status) && WEXITSTATUS(soak.status) == 0) << report;
  EXPECT_NE(report.find("virtual seconds: 900, exit code 0, failed checks 0"), std::string::npos)
      << report;
}

}  // namespace

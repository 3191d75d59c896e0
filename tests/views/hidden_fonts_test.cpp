// The program's text on a machine without fonts: in a private mount namespace an empty tmpfs hides
// /usr/share/fonts, and there the tests that compare the window, the chart of ova /G, the demo
// program and a printed page with their golden pictures run again. They pass only with the same
// pixels as the rest of the suite sees with the system's fonts in place.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/platform/host/private_mounts.h"

namespace {

// Golden pictures of the window (in this process), of ova /G and the demo program (programs run
// from the build tree) and of the printed table, by test.
constexpr const char* kGoldenTests[] = {
    "ProgramPictures.*",
    "DemoGolden.*",
    "UsageChart.GoldenPicturesOfOneDriveAndOfSeveral",
    "TableViewTest.GoldenSamplePcWithARedAndAGreenRow",
    "TableViewTest.ThePageFormHasTheHeadingAndNoFrame",
    "ChartViewTest.GoldenSamplePcWithThreeSegmentsAndTheLegend",
    "PrintCommand.TheTableComesOutAsOnePdfPageOfTheReviewedLook",
};

TEST(HiddenFonts, TheGoldenPicturesHoldWithTheSystemsFontsHidden) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "hiding the font folders takes a private mount namespace, which needs root "
                    "(CI runs this test as root)";
  std::string filter = "--gtest_filter=";
  for (const char* test : kGoldenTests) filter += std::string(test) + ":";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string listing;
  ASSERT_EQ(hosttest::RunProgram({self, filter, "--gtest_list_tests"}, &listing), 0) << listing;
  int count = 0;
  for (size_t at = listing.find("\n  "); at != std::string::npos; at = listing.find("\n  ", at + 1))
    ++count;
  for (const std::string test : kGoldenTests) {  // a renamed test fails here, not unnoticed
    const std::string suite = test.substr(0, test.find('.') + 1);
    const std::string name = test.substr(suite.size());
    EXPECT_NE(listing.find("\n" + suite + "\n"), std::string::npos) << test;
    if (name != "*") {
      EXPECT_NE(listing.find("\n  " + name + "\n"), std::string::npos) << test;
    }
  }

  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([&](const std::string&) {
    hosttest::MountOrSkip("tmpfs", "/usr/share/fonts", "tmpfs", MS_NOSUID | MS_NODEV, "size=64k");
    if (!std::filesystem::is_empty("/usr/share/fonts"))
      throw std::runtime_error("the font folders are still in sight");
    std::string output;
    const int code = hosttest::RunProgram({self, filter, "--gtest_brief=1"}, &output, true);
    return std::to_string(code) + "\n" + output;
  });
  if (run.skipped)
    GTEST_SKIP() << run.output;
  ASSERT_TRUE(run.exited) << run.output;
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.rfind("0\n", 0), 0u) << run.output;
  // Every one of them ran, none skipped.
  EXPECT_NE(run.output.find("[  PASSED  ] " + std::to_string(count) + " tests."), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("SKIPPED"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("FAILED"), std::string::npos) << run.output;
}

}  // namespace

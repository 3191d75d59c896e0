// `ova` under a limit on its address space (RLIMIT_AS, set by the shell that starts it): a large
// machine file is read in bounded memory, one above the size limit is refused, and a run that
// runs out of memory ends with a message and exit code 1, never with an abort.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/scratch_folder.h"
#include "tests/support/run_program.h"

namespace {

using ova_test::OvaPath;
using ova_test::ProgramResult;
using ova_test::ProgramRun;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr size_t kMebibyte = size_t{1} << 20;

ProgramResult RunWithLimit(const std::string& machine, size_t limitKib) {
  ProgramRun run;
  run.arguments = {"-c", "ulimit -v " + std::to_string(limitKib) + " && exec \"$0\"", OvaPath()};
  run.variables = {{"OVAMETRIC_PC", machine}};
  return ova_test::RunProgram("/bin/sh", run);
}

class MemoryLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kAddressSanitizer)
      GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit fits it";
  }
  ScratchFolder folder_;
};

TEST_F(MemoryLimit, LargeMachineFilesAreReadInBoundedMemoryOrRefused) {
  struct FileCase {
    const char* what;
    std::string text;
    std::string error;  // what standard error must hold
  };
  const FileCase cases[] = {
      {"a mebibyte of blank lines", std::string(kMebibyte, '\n'),
       ": no [PC] section; this is no machine file\n"},
      {"a mebibyte that is a machine", "[PC]\n" + std::string(kMebibyte - 5, '\n'), ""},
      {"one byte more than a mebibyte", std::string(kMebibyte + 1, '\n'),
       " cannot be read: larger than 1048576 bytes\n"},
  };
  for (const FileCase& c : cases) {
    const std::string path = folder_.Write("large.pc", c.text);
    const ProgramResult result = RunWithLimit(path, 100 * 1024);
    EXPECT_EQ(result.failure, "") << c.what;
    EXPECT_EQ(result.signal, 0) << c.what << ": " << result.error;
    EXPECT_EQ(result.exitCode, c.error.empty() ? 0 : 1) << c.what << ": " << result.error;
    if (!c.error.empty()) {
      EXPECT_EQ(result.error, "machine file " + path + c.error) << c.what;
    } else {
      EXPECT_EQ(result.error, "") << c.what;
    }
  }
}

// From the smallest limit under which `ova` starts at all (the sample PC's run ends well) upward,
// the run on a large machine file either ends well or says that memory ran out; at the smallest
// limits it must run out, as the file takes more than the sample needs.
TEST_F(MemoryLimit, RunningOutOfMemoryEndsWithAMessage) {
  constexpr size_t kStepKib = 256;
  size_t limit = 2048;
  while (limit < 256 * 1024 && RunWithLimit("sample", limit).exitCode != 0) limit += kStepKib;
  ASSERT_LT(limit, size_t{256 * 1024}) << "ova never ran under a limit";
  const std::string path = folder_.Write(
      "large.pc", "[PC]\n[C]\nTotalClusters=100\n" + std::string(kMebibyte - 30, ';'));
  int ranOut = 0;
  for (;; limit += kStepKib) {
    ASSERT_LT(limit, size_t{256 * 1024}) << "the large machine file never ran";
    const ProgramResult result = RunWithLimit(path, limit);
    ASSERT_EQ(result.failure, "") << limit << " KiB";
    ASSERT_EQ(result.signal, 0) << limit << " KiB: " << result.error;
    if (result.exitCode == 0)
      break;
    ASSERT_EQ(result.exitCode, 1) << limit << " KiB: " << result.error;
    EXPECT_EQ(result.error, "ova: out of memory\n") << limit << " KiB";
    ++ranOut;
  }
  EXPECT_GT(ranOut, 0) << "no limit was tight enough to make the run fail";
}

}  // namespace

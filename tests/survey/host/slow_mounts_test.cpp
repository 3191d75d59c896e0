// Several mounts that are slow or dead at once: a survey pass asks them side by side, so that it
// waits about one time limit however many there are, in both editions, while the drives that
// answer are measured as ever. On FUSE file systems of the tests' own in a private mount
// namespace.
#include <gtest/gtest.h>
#include <linux/fuse.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "survey/drive_table.h"
#include "tests/platform/host/blocking_fuse.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/support/run_program.h"
#include "tests/survey/host/host_survey.h"

namespace {

using Clock = std::chrono::steady_clock;
using hosttest::ElapsedMs;
using hosttest::Value;

constexpr int kMounts = 6;  // on M: to R:
constexpr int kLimitMs = 600;
constexpr int kSlowMs = 400;  // well inside the limit

TEST(SlowMounts, APassWaitsAboutOneLimitHoweverManyMountsAreSlowOrDead) {
  const struct Case {
    const char* what;
    hosttest::FuseFault fault;
    int eachMs;           // what asking one mount after the other would cost for each
    const char* ovaLine;  // the beginning of ova's line about each
    bool windowShows;     // the window has a row for each
  } cases[] = {
      {"statfs answering late", {FUSE_STATFS, 0, kSlowMs}, kSlowMs, "* M:        ", true},
      {"every call held", {0, 0, 0}, kLimitMs, "* M: OFFLINE", false},
  };
  for (const Case& c : cases) {
    const hosttest::IsolatedRun run =
        hosttest::RunWithPrivateMounts([&c](const std::string& scratch) {
          hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
          std::string pins = "T=" + scratch + "/live\n";
          std::filesystem::create_directories(scratch + "/live");
          hosttest::MountOrSkip("ovatest", scratch + "/live", "tmpfs", 0, "size=4m");
          std::vector<std::unique_ptr<hosttest::BlockingFuse>> mounts;
          for (int i = 0; i < kMounts; ++i) {
            const std::string folder = scratch + "/slow" + std::to_string(i);
            std::filesystem::create_directories(folder);
            mounts.push_back(std::make_unique<hosttest::BlockingFuse>(c.fault));
            mounts.back()->Mount(folder);
            pins += std::string(1, static_cast<char>('M' + i)) + "=" + folder + "\n";
          }
          hosttest::PinDrives(scratch, pins);
          ::setenv("OVAMETRIC_TIMEOUT_MS", std::to_string(kLimitMs).c_str(), 1);
          std::ostringstream report;
          const auto ovaStart = Clock::now();
          std::string ova;
          const int code = hosttest::RunProgram({ova_test::OvaPath()}, &ova);
          report << "ova.ms=" << ElapsedMs(ovaStart) << "\nova.code=" << code << "\n";
          for (int i = 0; i < kMounts; ++i) {
            const char letter = static_cast<char>('M' + i);
            report << "ova." << letter << "=" << hosttest::OvaLine(ova, letter).substr(0, 12)
                   << "\n";
          }
          report << "ova.T=" << !hosttest::OvaLine(ova, 'T').empty() << "\n";
          // ova's workers, left waiting when it ended, are let go.
          for (auto& mount : mounts) mount->FailHeld();
          hosttest::UseHost();
          ResetDriveTable();
          const long long first = hosttest::SurveyTickMs();
          report << "window.ms=" << first << "\n";
          int shown = 0;
          for (int i = 0; i < kMounts; ++i)
            shown += hosttest::ReportRow(static_cast<char>('M' + i)).empty() ? 0 : 1;
          report << "window.shown=" << shown << "\nwindow.T=" << !hosttest::ReportRow('T').empty()
                 << "\n";
          for (auto& mount : mounts) mount->Release();
          return report.str();
        });
    SKIP_OR_EXPECT_RAN(run);
    const std::string& r = run.output;
    SCOPED_TRACE(std::string(c.what) + "\n" + r);
    // One mount after the other would take kMounts times as long; side by side about one.
    const long long oneAfterTheOther = kMounts * c.eachMs;
    EXPECT_EQ(Value(r, "ova.code"), "0");
    EXPECT_LT(std::stoll(Value(r, "ova.ms")), oneAfterTheOther / 2);
    for (int i = 0; i < kMounts; ++i) {
      std::string line = c.ovaLine;
      line[2] = static_cast<char>('M' + i);
      EXPECT_EQ(Value(r, std::string("ova.") + static_cast<char>('M' + i)), line);
    }
    EXPECT_EQ(Value(r, "ova.T"), "1");
    EXPECT_LT(std::stoll(Value(r, "window.ms")), oneAfterTheOther / 2);
    EXPECT_EQ(Value(r, "window.shown"), c.windowShows ? std::to_string(kMounts) : "0");
    EXPECT_EQ(Value(r, "window.T"), "1");
  }
}

}  // namespace

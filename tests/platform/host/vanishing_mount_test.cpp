// A mount taken away after the survey read the mount table and before it asked about the drive:
// the mount point then leads to the folder beneath it, in the file system above, and the drive
// must not be given that file system's figures. Both editions show it absent.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/host/host_pc.h"
#include "survey/drive_table.h"
#include "tests/dosedition/run_program.h"
#include "tests/platform/host/blocking_fuse.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/support/counting_pc.h"

namespace {

using hosttest::Value;

// The host bridge, with `point` unmounted just before the first question about `drive` reaches
// it, after the pass has begun.
class UnmountBeforeAskingPc : public platform::CountingPc {
 public:
  UnmountBeforeAskingPc(std::unique_ptr<platform::Pc> host, std::string point, int drive)
      : CountingPc(std::move(host)), point_(std::move(point)), drive_(drive) {}
  bool BlockDeviceAttributes(int drive, uint16_t& attributes) override {
    if (drive == drive_ && !point_.empty()) {
      ::umount2(point_.c_str(), MNT_DETACH);
      point_.clear();
    }
    return CountingPc::BlockDeviceAttributes(drive, attributes);
  }

 private:
  std::string point_;
  int drive_;
};

// T: a tmpfs that stays, V: an 8 MiB tmpfs on a folder of the 1 MiB tmpfs `scratch`.
void MountLiveAndGoing(const std::string& scratch, const std::string& pinsBefore = "") {
  hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
  std::filesystem::create_directories(scratch + "/live");
  std::filesystem::create_directories(scratch + "/going");
  hosttest::MountOrSkip("ovatest", scratch + "/live", "tmpfs", 0, "size=4m");
  hosttest::MountOrSkip("ovatest", scratch + "/going", "tmpfs", 0, "size=8m");
  hosttest::PinDrives(scratch, pinsBefore + "T=" + scratch + "/live\nV=" + scratch + "/going\n");
}

TEST(VanishingMount, TheWindowNeverShowsTheFiguresOfTheFolderBeneath) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    MountLiveAndGoing(scratch);
    std::string error;
    std::unique_ptr<platform::Pc> host = platform::MakeHostPc(error);
    if (host == nullptr)
      throw hosttest::Skip{"the host bridge cannot start: " + error};
    platform::UsePc(
        std::make_unique<UnmountBeforeAskingPc>(std::move(host), scratch + "/going", 22));
    ResetDriveTable();
    std::ostringstream report;
    for (int tick = 1; tick <= 2; ++tick) {
      hosttest::SurveyTickMs();
      report << "tick" << tick << ".V=" << hosttest::ReportRow('V') << "\ntick" << tick
             << ".T=" << !hosttest::ReportRow('T').empty() << "\n";
    }
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_EQ(Value(r, "tick1.V"), "") << r;
  EXPECT_EQ(Value(r, "tick2.V"), "") << r;
  EXPECT_EQ(Value(r, "tick1.T"), "1") << r;
  EXPECT_EQ(Value(r, "tick2.T"), "1") << r;
}

// `ova` waits for U:, a mount that never answers, and V: is taken away meanwhile.
TEST(VanishingMount, OvaNeverShowsTheFiguresOfTheFolderBeneath) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    MountLiveAndGoing(scratch, "U=" + scratch + "/stalled\n");
    std::filesystem::create_directories(scratch + "/stalled");
    hosttest::BlockingFuse stalled;
    stalled.Mount(scratch + "/stalled");
    ova_test::ProgramRun program;
    program.variables = {{"OVAMETRIC_TIMEOUT_MS", "600"}};
    bool unmounted = false;
    program.whileRunning = [&](pid_t) {
      if (!unmounted && stalled.Requests() > 0)
        unmounted = ::umount2((scratch + "/going").c_str(), MNT_DETACH) == 0;
    };
    const ova_test::ProgramResult result = ova_test::RunProgram(ova_test::OvaPath(), program);
    stalled.Release();
    std::ostringstream report;
    report << "unmounted=" << unmounted << "\ncode=" << result.exitCode
           << "\nU=" << hosttest::OvaLine(result.output, 'U').substr(0, 12)
           << "\nV=" << hosttest::OvaLine(result.output, 'V')
           << "\nT=" << !hosttest::OvaLine(result.output, 'T').empty() << "\n";
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  ASSERT_EQ(Value(r, "unmounted"), "1") << r;
  EXPECT_EQ(Value(r, "code"), "0") << r;
  EXPECT_EQ(Value(r, "U"), "* U: OFFLINE") << r;
  EXPECT_EQ(Value(r, "V"), "") << r;
  EXPECT_EQ(Value(r, "T"), "1") << r;
}

}  // namespace

// A mount taken away after the survey read the mount table and before it asked about the drive:
// the mount point then leads to the folder beneath it, in the file system above, and the drive
// must not be given that file system's figures. Both editions show it absent.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "dosedition/ova_main.h"
#include "platform/console/console.h"
#include "platform/host/make_host_pc.h"
#include "platform/machine/current/current_pc.h"
#include "survey/drive_table.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/support/counting_pc.h"
#include "tests/survey/host/host_survey.h"

namespace {

using hosttest::Value;

// The host bridge, with `point` unmounted once a pass has begun, after the mount table was read.
// The pass is told nothing of the drive `drive`, so that it is asked only after it went.
class UnmountAtPassPc : public platform::CountingPc {
 public:
  UnmountAtPassPc(std::unique_ptr<platform::Pc> host, std::string point, int drive)
      : CountingPc(std::move(host)), point_(std::move(point)), drive_(drive) {}
  void BeginSurveyPass(const platform::SurveyPlan& plan) override {
    platform::SurveyPlan without = plan;
    without.drives[drive_] = false;
    CountingPc::BeginSurveyPass(without);
    if (!point_.empty()) {
      ::umount2(point_.c_str(), MNT_DETACH);
      point_.clear();
    }
  }

 private:
  std::string point_;
  int drive_;
};

// T: a tmpfs that stays, V: an 8 MiB tmpfs on a folder of the 1 MiB tmpfs `scratch`.
void MountLiveAndGoing(const std::string& scratch) {
  hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
  std::filesystem::create_directories(scratch + "/live");
  std::filesystem::create_directories(scratch + "/going");
  hosttest::MountOrSkip("ovatest", scratch + "/live", "tmpfs", 0, "size=4m");
  hosttest::MountOrSkip("ovatest", scratch + "/going", "tmpfs", 0, "size=8m");
  hosttest::PinDrives(scratch, "T=" + scratch + "/live\nV=" + scratch + "/going\n");
}

// Makes the host bridge, with V: going away at its first pass, the current machine.
void UseHostLosingV(const std::string& scratch) {
  std::string error;
  std::unique_ptr<platform::Pc> host = platform::MakeHostPc(error);
  if (host == nullptr)
    throw hosttest::Skip{"the host bridge cannot start: " + error};
  platform::UsePc(std::make_unique<UnmountAtPassPc>(std::move(host), scratch + "/going", 22));
}

TEST(VanishingMount, NeitherEditionShowsTheFiguresOfTheFolderBeneath) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    MountLiveAndGoing(scratch);
    std::ostringstream report;
    {
      UseHostLosingV(scratch);
      char ova[] = "ova";
      char* argv[] = {ova, nullptr};
      platform::ConsoleCapture capture;
      const int code = RunOva(1, argv);
      report << "ova.code=" << code << "\nova.V=" << hosttest::OvaLine(capture.output, 'V')
             << "\nova.T=" << !hosttest::OvaLine(capture.output, 'T').empty() << "\n";
    }
    hosttest::MountOrSkip("ovatest", scratch + "/going", "tmpfs", 0, "size=8m");
    UseHostLosingV(scratch);
    ResetDriveTable();
    for (int tick = 1; tick <= 2; ++tick) {
      hosttest::SurveyTickMs();
      report << "tick" << tick << ".V=" << hosttest::ReportRow('V') << "\ntick" << tick
             << ".T=" << !hosttest::ReportRow('T').empty() << "\n";
    }
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_EQ(Value(r, "ova.code"), "0") << r;
  EXPECT_EQ(Value(r, "ova.V"), "") << r;
  EXPECT_EQ(Value(r, "ova.T"), "1") << r;
  EXPECT_EQ(Value(r, "tick1.V"), "") << r;
  EXPECT_EQ(Value(r, "tick2.V"), "") << r;
  EXPECT_EQ(Value(r, "tick1.T"), "1") << r;
  EXPECT_EQ(Value(r, "tick2.T"), "1") << r;
}

}  // namespace

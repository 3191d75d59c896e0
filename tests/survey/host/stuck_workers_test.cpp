// A long window session on a computer whose network shares keep dying and being mounted again:
// every dead mount leaves a worker stuck in the kernel for as long as its server stays away, and
// no stuck worker can be had back. Their number must stay bounded, and the mounts that answer
// must go on being measured whatever the dead ones have taken.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/host_pc.h"
#include "survey/drive_table.h"
#include "tests/platform/host/blocking_fuse.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/survey/host/host_survey.h"

namespace {

using hosttest::Value;

constexpr int kWaves = 4;
constexpr int kDeadPerWave = 10;  // 40 in all; a wave's mounts have letters at the same time
constexpr int kLiveDrive = 20;    // T:

TEST(StuckWorkers, FortyDeadMountsLeaveTheLiveMountItsFiguresTickAfterTick) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    const std::string live = scratch + "/live";
    hosttest::MountOrSkip("ovatest", live, "tmpfs", 0, "size=4m");
    hosttest::MakeFile(live + "/used", 0);
    hosttest::PinDrives(scratch, "T=" + live + "\n");
    ::setenv("OVAMETRIC_TIMEOUT_MS", "100", 1);
    platform::host::HostPc& host = hosttest::UseHost();
    ResetDriveTable();
    std::vector<std::unique_ptr<hosttest::BlockingFuse>> dead;
    std::ostringstream report;
    int lettered = 0;
    int liveTicks = 0;
    int ticks = 0;
    for (int wave = 0; wave < kWaves; ++wave) {
      std::vector<std::string> points;
      for (int i = 0; i < kDeadPerWave; ++i) {
        points.push_back(scratch + "/dead/" + std::to_string(wave) + "-" + std::to_string(i));
        std::filesystem::create_directories(points.back());
        dead.push_back(std::make_unique<hosttest::BlockingFuse>());
        dead.back()->Mount(points.back());
      }
      host.Drives();  // the mount table read again
      for (int d = 1; d <= 26; ++d) {
        const platform::host::MountEntry* entry = host.MountOf(d);
        lettered += entry != nullptr && entry->mountPoint.rfind(scratch + "/dead/", 0) == 0;
      }
      // The live drive fills a little between the ticks, so that stale figures would show.
      for (int tick = 0; tick < 3; ++tick) {
        hosttest::MakeFile(live + "/used", (wave * 3 + tick + 1) * 64 * 1024ull);
        struct statvfs stats {};
        ::statvfs(live.c_str(), &stats);
        const long long ms = hosttest::SurveyTickMs();
        report << "tick." << wave << "." << tick << ".ms=" << ms << "\n";
        ++ticks;
        liveTicks +=
            DriveTable.PresentNow[kLiveDrive] == 1 &&
            DriveTable.TotalBytes[kLiveDrive] == uint64_t{stats.f_blocks} * stats.f_frsize &&
            DriveTable.FreeBytes[kLiveDrive] == uint64_t{stats.f_bavail} * stats.f_frsize;
      }
      // The shares are taken away while their calls still wait; the workers stay stuck.
      for (const std::string& point : points) ::umount2(point.c_str(), MNT_DETACH);
    }
    int requests = 0;
    int asked = 0;
    for (const auto& fuse : dead) {
      requests += fuse->Requests();
      asked += fuse->Requests() > 0;
    }
    report << "lettered=" << lettered << "\nticks=" << ticks << "\nlive.ticks=" << liveTicks
           << "\nstuck=" << host.Workers().StuckCount()
           << "\nworkers=" << host.Workers().WorkerCount() << "\nrequests=" << requests
           << "\nasked=" << asked << "\n";
    for (auto& fuse : dead) fuse->Release();
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  ASSERT_EQ(Value(r, "lettered"), "40") << r;
  EXPECT_EQ(Value(r, "live.ticks"), Value(r, "ticks")) << r;
  // No dead mount is asked twice, and no more of them are asked than may leave their worker
  // stuck; those left over are offline without a call.
  const int stuck = std::stoi(Value(r, "stuck"));
  EXPECT_EQ(stuck, platform::host::MountWorkers::kStuckLimit) << r;
  EXPECT_EQ(Value(r, "asked"), Value(r, "stuck")) << r;
  EXPECT_EQ(Value(r, "requests"), Value(r, "stuck")) << r;
  EXPECT_LE(std::stoi(Value(r, "workers")), stuck + 1) << r;
}

}  // namespace

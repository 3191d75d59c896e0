// While a call waits for a drive that does not answer, the program's wait handler runs every so
// often on the waiting thread (the window keeps itself painted there); a call that answers at
// once runs it not at all.
#include "platform/machine/drive_wait.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/dos/dos.h"
#include "tests/platform/host/blocking_fuse.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"

namespace {

using hosttest::Value;

int served = 0;

TEST(DriveWait, TheHandlerRunsWhileACallWaitsAndNotForOneThatAnswers) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    std::filesystem::create_directories(scratch + "/live");
    std::filesystem::create_directories(scratch + "/hang");
    hosttest::MountOrSkip("ovatest", scratch + "/live", "tmpfs", 0, "size=4m");
    hosttest::BlockingFuse hang;
    hang.Mount(scratch + "/hang");
    hosttest::PinDrives(scratch, "T=" + scratch + "/live\nV=" + scratch + "/hang\n");
    ::setenv("OVAMETRIC_TIMEOUT_MS", "400", 1);
    hosttest::UseHost();
    platform::SetDriveWaitHandler([] { ++served; });
    std::ostringstream report;
    platform::FreeSpaceAnswer answer;
    report << "live.ok=" << (dos::GetDiskFreeSpace(20, &answer) != 0xFFFF)
           << "\nlive.served=" << served << "\n";
    served = 0;
    report << "dead.failed=" << (dos::GetDiskFreeSpace(22, &answer) == 0xFFFF)
           << "\ndead.served=" << served << "\n";
    platform::SetDriveWaitHandler(nullptr);
    hang.Release();
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_EQ(Value(r, "live.ok"), "1") << r;
  EXPECT_EQ(Value(r, "live.served"), "0") << r;
  EXPECT_EQ(Value(r, "dead.failed"), "1") << r;
  // About every 20 ms of the 400 ms limit.
  EXPECT_GE(std::stoi(Value(r, "dead.served")), 5) << r;
}

}  // namespace

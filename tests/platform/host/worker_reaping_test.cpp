// Worker processes are reaped where they end: a pool that goes away reaps its idle workers at once,
// and a worker whose call was stuck in the kernel when its pool went away is reaped by the next
// survey pass after the call comes back, so no zombie piles up in a long run or a benchmark.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <memory>
#include <sstream>
#include <string>

#include "platform/host/host_pc.h"
#include "platform/host/make_host_pc.h"
#include "platform/host/mount_workers.h"
#include "platform/machine/pc.h"
#include "tests/platform/host/blocking_fuse.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/support/child_process.h"

namespace {

// Whether this process has any child at all, ended or not.
bool AnyChild() {
  siginfo_t info{};
  return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 || errno != ECHILD;
}

const std::string kBinaryDir = OVAMETRIC_BINARY_DIR;

// Whether a child of this process has ended and not been reaped.
bool AZombie() {
  siginfo_t info{};
  return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

TEST(WorkerReaping, APoolThatGoesAwayLeavesNoProcess) {
  ASSERT_FALSE(AnyChild()) << "the test starts with a child of its own";
  for (int i = 0; i < 20; ++i) {
    platform::host::MountWorkers workers(1000);
    workers.StartAhead();
    ASSERT_EQ(workers.WorkerCount(), 1);
  }
  EXPECT_FALSE(AnyChild()) << "a worker outlived its pool";

  // The same for whole machines, as the benchmarks make them one after another.
  for (int i = 0; i < 20; ++i) {
    std::string error;
    std::unique_ptr<platform::Pc> host = platform::MakeHostPc(error);
    ASSERT_NE(host, nullptr) << error;
    platform::FreeSpaceAnswer answer{};
    host->FreeSpace(3, answer);
  }
  EXPECT_FALSE(AnyChild()) << "a host machine left a worker behind";
}

TEST(WorkerReaping, AWorkerStuckWhenItsPoolWentIsReapedByTheNextPass) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    std::filesystem::create_directories(scratch + "/hang");
    hosttest::BlockingFuse fuse;
    fuse.Mount(scratch + "/hang");
    hosttest::PinDrives(scratch, "V=" + scratch + "/hang\n");
    ::setenv("OVAMETRIC_TIMEOUT_MS", "200", 1);
    std::ostringstream report;
    std::string error;
    {
      std::unique_ptr<platform::Pc> first = platform::MakeHostPc(error);
      if (first == nullptr)
        throw hosttest::Skip{"the host bridge cannot start: " + error};
      platform::FreeSpaceAnswer answer{};
      report << "first=" << first->FreeSpace(22, answer).status << "\n";
    }
    // The stuck call comes back; its worker, killed with its pool, ends now.
    fuse.Release();
    report << "ended=" << test_support::WaitFor(AZombie, 10000) << "\n";
    std::unique_ptr<platform::Pc> second = platform::MakeHostPc(error);
    platform::FreeSpaceAnswer answer{};
    second->FreeSpace(3, answer);
    report << "zombie.after.pass=" << AZombie() << "\n";
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_EQ(hosttest::Value(r, "first"), std::to_string(platform::DriveCall::kCriticalError)) << r;
  EXPECT_EQ(hosttest::Value(r, "ended"), "1") << r;
  EXPECT_EQ(hosttest::Value(r, "zombie.after.pass"), "0") << r;
}

// A program keeps its machine to its end and frees none of it, but its workers go with it: none is
// left for its parent's reaper, alive or a zombie.
TEST(WorkerReaping, AProgramThatEndsLeavesNoWorkerToBeReaped) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    // Workers that outlive the program come to this process rather than to process 1.
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
      throw hosttest::Skip{"no subreaper here"};
    ::unsetenv("OVAMETRIC_PC");
    std::ostringstream report;
    const std::vector<std::vector<std::string>> programs = {
        {kBinaryDir + "/ova"}, {kBinaryDir + "/ova", "/G"}, {kBinaryDir + "/ovametric", "--json"}};
    for (const auto& program : programs) {
      for (int i = 0; i < 5; ++i) {
        std::string output;
        const int code = hosttest::RunProgram(program, &output);
        report << "code=" << code << " left=" << AnyChild() << " " << program.back() << "\n";
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
      }
    }
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  EXPECT_EQ(run.output.find("left=1"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("code=-1"), std::string::npos) << run.output;
}

}  // namespace

// Drives that die at one kind of call, seen through both editions on real mounts in a private
// mount namespace: a FUSE file system that holds, or fails with a medium error, only the
// requests of one kind, beside a tmpfs that answers. The survey ends within the time limit, the
// dead drive is asked nothing more once a call of it is stuck, and the live drive is measured
// exactly all the while.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fuse.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/host/host_pc.h"
#include "platform/host/make_host_pc.h"
#include "platform/machine/current/current_pc.h"
#include "survey/drive_table.h"
#include "survey/scan_drives.h"
#include "tests/platform/host/blocking_fuse.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/support/counting_pc.h"
#include "tests/support/run_program.h"
#include "tests/survey/host/host_survey.h"

namespace {

using Clock = std::chrono::steady_clock;
using hosttest::ElapsedMs;
using hosttest::Value;

const std::string kOva = std::string(OVAMETRIC_BINARY_DIR) + "/ova";
constexpr int kLimitMs = 600;
// A limit no test waits out: a survey that took half of it waited for a drive.
constexpr int kNeverMs = 10000;
constexpr int kLive = 20;  // T:
constexpr int kDead = 22;  // V:

// Whether the Windows edition's survey has the live tmpfs at exactly what statvfs says.
bool LiveMeasured(const std::string& live) {
  struct statvfs stats {};
  ::statvfs(live.c_str(), &stats);
  return DriveTable.PresentNow[kLive] == 1 &&
         DriveTable.TotalBytes[kLive] == uint64_t{stats.f_blocks} * stats.f_frsize &&
         DriveTable.FreeBytes[kLive] == uint64_t{stats.f_bavail} * stats.f_frsize;
}

// A /dev of this namespace's own with what the program and FUSE need, so that a drive can name
// a CD device there whose calls reach a FUSE file system.
void PrivateDev() {
  hosttest::MountOrSkip("ovatest", "/dev", "tmpfs", 0, "size=1m");
  if (::mknod("/dev/fuse", S_IFCHR | 0666, makedev(10, 229)) != 0 ||
      ::mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) != 0) {
    throw hosttest::Skip{std::string("cannot make device nodes: ") + std::strerror(errno)};
  }
}

// `ova`, then two ticks of the Windows edition's survey, with V: dying at one kind of call; T: is
// a tmpfs. `faulty` counts the requests that went wrong.
std::string SurveyBothEditions(const std::string& live, hosttest::BlockingFuse& faulty) {
  std::ostringstream report;
  const auto ovaStart = Clock::now();
  std::string ova;
  const int code = hosttest::RunProgram({kOva}, &ova);
  report << "ova.ms=" << ElapsedMs(ovaStart) << "\nova.code=" << code
         << "\nova.V=" << hosttest::OvaLine(ova, 'V').substr(0, 12)
         << "\nova.T=" << !hosttest::OvaLine(ova, 'T').empty()
         << "\nova.requests=" << faulty.Requests() << "\n";
  // ova's worker, left waiting when ova ended, is let go: a call waiting in the kernel would
  // keep the same call of the window waiting behind it without a request of its own.
  faulty.FailHeld();
  const int before = faulty.Requests();
  hosttest::UseHost();
  ResetDriveTable();
  for (int tick = 1; tick <= 2; ++tick) {
    const long long ms = hosttest::SurveyTickMs();
    report << "tick" << tick << ".requests=" << faulty.Requests() - before << "\ntick" << tick
           << ".ms=" << ms << "\ntick" << tick << ".V=" << hosttest::ReportRow('V').substr(0, 5)
           << "\ntick" << tick << ".live=" << LiveMeasured(live) << "\n";
  }
  return report.str();
}

// Runs `survey` in a private mount namespace where V: is a FUSE file system with `fault` (or,
// for a CD-ROM drive, one whose device /dev/sr0 has it) and T: a tmpfs.
template <typename Survey>
hosttest::IsolatedRun WithDeadDrive(hosttest::FuseFault fault, bool cd, const Survey& survey,
                                    int limitMs = kLimitMs) {
  return hosttest::RunWithPrivateMounts([&](const std::string& scratch) {
    hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    const std::string live = scratch + "/live";
    hosttest::MountOrSkip("ovatest", live, "tmpfs", 0, "size=4m");
    const std::string dead = scratch + "/dead";
    std::filesystem::create_directories(dead);
    hosttest::PinDrives(scratch, "T=" + live + "\nV=" + dead + "\n");
    ::setenv("OVAMETRIC_TIMEOUT_MS", std::to_string(limitMs).c_str(), 1);
    // The device answers its ioctls with "no such call" unless it is the one that dies.
    hosttest::BlockingFuse drive(cd ? hosttest::FuseFault{FUSE_IOCTL, ENOTTY} : fault);
    hosttest::BlockingFuse device(fault);
    if (cd) {
      PrivateDev();
      std::filesystem::create_directories("/dev/sr0");
      device.Mount("/dev/sr0");
    }
    drive.Mount(dead, cd ? "/dev/sr0" : "hangfs");
    std::string report = survey(live, cd ? device : drive);
    drive.Release();
    device.Release();
    return report;
  });
}

struct DeadKind {
  const char* name;
  uint32_t opcode;      // the request that never comes back
  bool cd;              // V: is a CD-ROM drive and its device holds the request
  const char* ovaLine;  // the beginning of ova's line about V:
  int ovaRequests;      // requests of the kind that ova makes
  const char* tick1;    // the beginning of V:'s row in the window, each tick
  const char* tick2;
};

TEST(DeadDriveKinds, ACallThatNeverComesBackCostsOneTimeLimitAndNoMore) {
  const DeadKind kinds[] = {
      // ova asks the free space after its look for files; the window after the label's look.
      {"free space", FUSE_STATFS, false, "", 1, "", ""},
      // Opening the root: both editions' label searches and ova's look for files.
      {"opening the root", FUSE_OPENDIR, false, "* V: OFFLINE", 1, "", ""},
      // Reading the root: the search for volume files, after the window measured the drive.
      {"reading the root", FUSE_READDIR, false, "* V: OFFLINE", 1, "* V: ", ""},
      // The facts of the file found in the root.
      {"a found file's facts", FUSE_LOOKUP, false, "* V: OFFLINE", 1, "* V: ", ""},
      // The CD's table of contents, which only the window reads, from the drive's device.
      {"the CD's table of contents", FUSE_IOCTL, true, "> V:        ", 0, "> V: ", "> V: "},
  };
  for (const DeadKind& kind : kinds) {
    const hosttest::IsolatedRun run =
        WithDeadDrive(hosttest::FuseFault{kind.opcode}, kind.cd, SurveyBothEditions);
    SKIP_OR_EXPECT_RAN(run);
    const std::string& r = run.output;
    SCOPED_TRACE(std::string(kind.name) + "\n" + r);
    EXPECT_EQ(Value(r, "ova.code"), "0");
    EXPECT_EQ(Value(r, "ova.V"), kind.ovaLine);
    EXPECT_EQ(Value(r, "ova.T"), "1");
    EXPECT_EQ(Value(r, "tick1.V"), kind.tick1);
    EXPECT_EQ(Value(r, "tick2.V"), kind.tick2);
    EXPECT_EQ(Value(r, "tick1.live"), "1");
    EXPECT_EQ(Value(r, "tick2.live"), "1");
    // Each edition is held up once, for the limit, and asks the stuck drive nothing more.
    EXPECT_EQ(Value(r, "ova.requests"), std::to_string(kind.ovaRequests));
    EXPECT_EQ(Value(r, "tick1.requests"), "1");
    EXPECT_EQ(Value(r, "tick2.requests"), "1");
    EXPECT_LT(std::stoll(Value(r, "ova.ms")), kLimitMs + 1500);
    EXPECT_GE(std::stoll(Value(r, "tick1.ms")), kLimitMs - 50);
    EXPECT_LT(std::stoll(Value(r, "tick1.ms")), kLimitMs + 1000);
    EXPECT_LT(std::stoll(Value(r, "tick2.ms")), kLimitMs);
  }
}

}  // namespace

namespace {

// V:'s look at its mount stalls after its first parts (the root opened and listed, the free
// space held); W:, after it, is looked at in another worker and reported as ever, by both
// editions, and the stalled drive costs one time limit. The survey takes the looks of drives that
// follow each other in one request, so V: is once the first of such a run, once after U:, which
// answers, and once after U:, which stalls as well: the two together still cost one time limit.
enum class BeforeV { kNothing, kLiveDrive, kStallingDrive };

hosttest::IsolatedRun RunWithStallingDrive(BeforeV before) {
  return hosttest::RunWithPrivateMounts([before](const std::string& scratch) {
    hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    const std::string dead = scratch + "/dead";
    const std::string first = scratch + "/first";
    const std::string after = scratch + "/after";
    std::filesystem::create_directories(dead);
    hosttest::MountOrSkip("ovatest", after, "tmpfs", 0, "size=4m");
    hosttest::MakeWrittenFile(after + "/STACVOL.000", 1024 * 1024);
    std::string pins = "V=" + dead + "\nW=" + after + "\n";
    hosttest::BlockingFuse drive(hosttest::FuseFault{FUSE_STATFS});
    hosttest::BlockingFuse firstDrive(hosttest::FuseFault{FUSE_STATFS});
    drive.Mount(dead);
    if (before != BeforeV::kNothing) {
      if (before == BeforeV::kLiveDrive) {
        hosttest::MountOrSkip("ovatest", first, "tmpfs", 0, "size=2m");
      } else {
        std::filesystem::create_directories(first);
        firstDrive.Mount(first);
      }
      pins += "U=" + first + "\n";
    }
    hosttest::PinDrives(scratch, pins);
    ::setenv("OVAMETRIC_TIMEOUT_MS", std::to_string(kLimitMs).c_str(), 1);
    struct statvfs stats {};
    ::statvfs(after.c_str(), &stats);
    const uint64_t total = uint64_t{stats.f_blocks} * stats.f_frsize;
    const uint64_t free = uint64_t{stats.f_bavail} * stats.f_frsize;
    std::ostringstream report;
    const auto ovaStart = Clock::now();
    std::string ova;
    const int code = hosttest::RunProgram({kOva}, &ova);
    report << "ova.ms=" << ElapsedMs(ovaStart) << "\nova.code=" << code
           << "\nova.U=" << hosttest::OvaLine(ova, 'U') << "\nova.V=" << hosttest::OvaLine(ova, 'V')
           << "\nova.W=" << hosttest::OvaLine(ova, 'W') << "\n";
    drive.FailHeld();
    firstDrive.FailHeld();
    hosttest::UseHost();
    ResetDriveTable();
    for (int tick = 1; tick <= 2; ++tick) {
      const long long ms = hosttest::SurveyTickMs();
      report << "tick" << tick << ".ms=" << ms << "\ntick" << tick
             << ".U=" << (DriveTable.PresentNow[21] == 1 && DriveTable.TotalBytes[21] > 0)
             << "\ntick" << tick << ".V=" << DriveTable.PresentNow[22] << "\ntick" << tick << ".W="
             << (DriveTable.PresentNow[23] == 1 && DriveTable.FreeBytes[23] == free &&
                 DriveTable.TotalBytes[23] == total - 1024 * 1024)
             << "\n";
    }
    drive.Release();
    firstDrive.Release();
    return report.str();
  });
}

TEST(DeadDriveKinds, TheDriveAfterOneWhoseLookStallsIsReportedAsEver) {
  for (const BeforeV before : {BeforeV::kNothing, BeforeV::kLiveDrive, BeforeV::kStallingDrive}) {
    const bool liveBefore = before == BeforeV::kLiveDrive;
    SCOPED_TRACE(before == BeforeV::kNothing ? "V: first"
                 : liveBefore                ? "U: answers before V:"
                                             : "U: stalls before V:");
    const hosttest::IsolatedRun run = RunWithStallingDrive(before);
    SKIP_OR_EXPECT_RAN(run);
    const std::string& r = run.output;
    SCOPED_TRACE(r);
    EXPECT_EQ(Value(r, "ova.code"), "0");
    // ova leaves out a drive whose free space does not answer, and W: is measured less its
    // volume file.
    EXPECT_EQ(Value(r, "ova.V"), "");
    EXPECT_EQ(Value(r, "ova.W").substr(0, 44), "^ W:                    3.1 MB        3.1 MB");
    EXPECT_EQ(Value(r, "ova.U").substr(0, 44),
              liveBefore ? "^ U:                    2.0 MB        2.0 MB" : "");
    // Two stalling drives in a row are waited for together, not one after the other.
    EXPECT_LT(std::stoll(Value(r, "ova.ms")), 2 * kLimitMs - 100);
    for (const char* tick : {"tick1", "tick2"}) {
      EXPECT_EQ(Value(r, std::string(tick) + ".V"), "0");
      EXPECT_EQ(Value(r, std::string(tick) + ".W"), "1");
      EXPECT_EQ(Value(r, std::string(tick) + ".U"), liveBefore ? "1" : "0");
    }
    EXPECT_GE(std::stoll(Value(r, "tick1.ms")), kLimitMs - 50);
    EXPECT_LT(std::stoll(Value(r, "tick1.ms")), 2 * kLimitMs - 100);
    EXPECT_LT(std::stoll(Value(r, "tick2.ms")), kLimitMs);
  }
}

}  // namespace

namespace {

// Every call of V: fails at once with a medium or device error: the drive is offline in both
// editions without any wait, and nothing is left stuck.
TEST(DeadDriveKinds, EachMediumErrorMakesTheDriveOfflineAtOnce) {
  const int errors[] = {ENOMEDIUM, EMEDIUMTYPE,  EIO,        ESTALE,       ENOTCONN,
                        EHOSTDOWN, EHOSTUNREACH, ETIMEDOUT,  ENETDOWN,     ENETUNREACH,
                        ENETRESET, ECONNREFUSED, ECONNRESET, ECONNABORTED, EREMOTEIO,
                        ENOLINK,   ECOMM,        ENXIO,      ENODEV,       EUCLEAN};
  for (const int error : errors) {
    const hosttest::IsolatedRun run = WithDeadDrive(
        hosttest::FuseFault{0, error}, false,
        [](const std::string& live, hosttest::BlockingFuse& faulty) {
          std::string report = SurveyBothEditions(live, faulty);
          auto& host = static_cast<platform::host::HostPc&>(platform::CurrentPc());
          return report + "stuck=" + std::to_string(host.Workers().StuckCount()) + "\n";
        },
        kNeverMs);
    SKIP_OR_EXPECT_RAN(run);
    const std::string& r = run.output;
    SCOPED_TRACE(std::string(std::strerror(error)) + "\n" + r);
    EXPECT_EQ(Value(r, "ova.V"), "* V: OFFLINE");
    EXPECT_EQ(Value(r, "ova.T"), "1");
    EXPECT_EQ(Value(r, "tick1.V"), "");
    EXPECT_EQ(Value(r, "tick2.V"), "");
    EXPECT_EQ(Value(r, "tick1.live"), "1");
    EXPECT_EQ(Value(r, "tick2.live"), "1");
    EXPECT_EQ(Value(r, "stuck"), "0");
    EXPECT_LT(std::stoll(Value(r, "ova.ms")), kNeverMs / 2);
    EXPECT_LT(std::stoll(Value(r, "tick1.ms")), kNeverMs / 2);
    EXPECT_LT(std::stoll(Value(r, "tick2.ms")), kNeverMs / 2);
  }
}

}  // namespace

namespace {

// An I/O error at one kind of call only: each edition shows the drive as far as it got, nothing
// is left stuck and no survey waits.
TEST(DeadDriveKinds, AnIoErrorAtOneKindOfCall) {
  const DeadKind kinds[] = {
      {"free space", FUSE_STATFS, false, "", 1, "", ""},
      // ova looks for files first and finds the drive offline; the window measures the drive
      // first, and keeps it, without label or volume files, while its free space answers.
      {"opening the root", FUSE_OPENDIR, false, "* V: OFFLINE", 1, "* V: ", "* V: "},
      {"reading the root", FUSE_READDIR, false, "* V: OFFLINE", 1, "* V: ", "* V: "},
      {"a found file's facts", FUSE_LOOKUP, false, "* V: OFFLINE", 1, "* V: ", "* V: "},
      {"the CD's table of contents", FUSE_IOCTL, true, "> V:        ", 0, "> V: ", "> V: "},
  };
  for (const DeadKind& kind : kinds) {
    const hosttest::IsolatedRun run = WithDeadDrive(
        hosttest::FuseFault{kind.opcode, EIO}, kind.cd,
        [](const std::string& live, hosttest::BlockingFuse& faulty) {
          std::string report = SurveyBothEditions(live, faulty);
          auto& host = static_cast<platform::host::HostPc&>(platform::CurrentPc());
          return report + "stuck=" + std::to_string(host.Workers().StuckCount()) + "\n";
        },
        kNeverMs);
    SKIP_OR_EXPECT_RAN(run);
    const std::string& r = run.output;
    SCOPED_TRACE(std::string(kind.name) + "\n" + r);
    EXPECT_EQ(Value(r, "ova.V"), kind.ovaLine);
    EXPECT_EQ(Value(r, "ova.T"), "1");
    EXPECT_EQ(Value(r, "tick1.V"), kind.tick1);
    EXPECT_EQ(Value(r, "tick2.V"), kind.tick2);
    EXPECT_EQ(Value(r, "tick1.live"), "1");
    EXPECT_EQ(Value(r, "tick2.live"), "1");
    EXPECT_EQ(Value(r, "stuck"), "0");
    EXPECT_LT(std::stoll(Value(r, "ova.ms")), kNeverMs / 2);
    EXPECT_LT(std::stoll(Value(r, "tick1.ms")), kNeverMs / 2);
    EXPECT_LT(std::stoll(Value(r, "tick2.ms")), kNeverMs / 2);
  }
}

}  // namespace

namespace {

// The host bridge, with the drive V: unmounted right after the `after`-th call of one kind
// about it.
class UnmountingPc : public platform::CountingPc {
 public:
  enum Call { kFindFirst, kFreeSpace, kFindNext };
  UnmountingPc(std::unique_ptr<platform::Pc> host, std::string point, Call call, int after)
      : CountingPc(std::move(host)), point_(std::move(point)), call_(call), after_(after) {}

  platform::DriveCall FreeSpace(int drive, platform::FreeSpaceAnswer& answer) override {
    const platform::DriveCall result = CountingPc::FreeSpace(drive, answer);
    Seen(kFreeSpace, drive == kDead);
    return result;
  }
  platform::DriveCall FindFirst(const char* pattern, uint16_t attributes,
                                platform::FindRecord& record) override {
    const platform::DriveCall result = CountingPc::FindFirst(pattern, attributes, record);
    Seen(kFindFirst, pattern[0] == 'V');
    return result;
  }
  platform::DriveCall FindNext(platform::FindRecord& record) override {
    const platform::DriveCall result = CountingPc::FindNext(record);
    Seen(kFindNext, true);
    return result;
  }

 private:
  void Seen(Call call, bool aboutV) {
    if (call == call_ && aboutV && --after_ == 0)
      ::umount2(point_.c_str(), MNT_DETACH);
  }
  std::string point_;
  Call call_;
  int after_;
};

// V: goes away in the middle of the window's survey, between two of its calls about it. The scan
// goes on at once; V: shows its own figures or none, never those of the folder beneath it, and is
// gone from the next tick on.
TEST(DeadDriveKinds, ADriveThatGoesAwayInTheMiddleOfAScan) {
  struct Case {
    const char* name;
    UnmountingPc::Call call;
    int after;
    // V:'s row in the first tick, to its free megabytes: its own 8 MiB, less the volume files
    // that were found before it went, never the 1 MiB of the folder beneath it; the three
    // files take 3 MiB of its free space.
    const char* tick1;
  } const cases[] = {
      {"after the label's look, before the free space", UnmountingPc::kFindFirst, 1, ""},
      {"after the free space, before the volume files", UnmountingPc::kFreeSpace, 1,
       "^ V:                    8.2 MB        5.1 MB"},
      // The search goes on in the root it opened, and so finds the drive's own files.
      {"between two volume files", UnmountingPc::kFindNext, 1,
       "^ V:                    5.1 MB        5.1 MB"},
  };
  for (const Case& c : cases) {
    const hosttest::IsolatedRun run =
        hosttest::RunWithPrivateMounts([&](const std::string& scratch) {
          hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
          const std::string live = scratch + "/live";
          const std::string going = scratch + "/going";
          hosttest::MountOrSkip("ovatest", live, "tmpfs", 0, "size=4m");
          hosttest::MountOrSkip("ovatest", going, "tmpfs", 0, "size=8m");
          for (const char* name : {"/STACVOL.000", "/STACVOL.001", "/STACVOL.002"})
            hosttest::MakeWrittenFile(going + name, 1024 * 1024);
          hosttest::PinDrives(scratch, "T=" + live + "\nV=" + going + "\n");
          std::string error;
          std::unique_ptr<platform::Pc> host = platform::MakeHostPc(error);
          if (host == nullptr)
            throw hosttest::Skip{"the host bridge cannot start: " + error};
          platform::UsePc(std::make_unique<UnmountingPc>(std::move(host), going, c.call, c.after));
          ResetDriveTable();
          std::ostringstream report;
          for (int tick = 1; tick <= 2; ++tick) {
            const long long ms = hosttest::SurveyTickMs();
            report << "tick" << tick << ".ms=" << ms << "\ntick" << tick
                   << ".V=" << hosttest::ReportRow('V') << "\ntick" << tick
                   << ".live=" << LiveMeasured(live) << "\n";
          }
          return report.str();
        });
    SKIP_OR_EXPECT_RAN(run);
    const std::string& r = run.output;
    SCOPED_TRACE(std::string(c.name) + "\n" + r);
    EXPECT_EQ(Value(r, "tick1.V").substr(0, std::strlen(c.tick1)), c.tick1);
    EXPECT_EQ(Value(r, "tick2.V"), "");
    EXPECT_EQ(Value(r, "tick1.live"), "1");
    EXPECT_EQ(Value(r, "tick2.live"), "1");
    // Half the default limit of 2 seconds: no call waited.
    EXPECT_LT(std::stoll(Value(r, "tick1.ms")), 1000);
  }
}

}  // namespace

namespace {

// Ctrl-C while `ova` waits for a drive that will never answer, under a limit of a minute: the
// run ends at once as any Ctrl-C ends it, and the worker left waiting does not hold it up.
TEST(DeadDriveKinds, CtrlCEndsOvaAtOnceWhileItWaitsForADeadDrive) {
  const hosttest::IsolatedRun run =
      WithDeadDrive(hosttest::FuseFault{FUSE_STATFS}, false,
                    [](const std::string&, hosttest::BlockingFuse& faulty) {
                      ova_test::ProgramRun program;
                      program.variables = {{"OVAMETRIC_TIMEOUT_MS", "60000"}};
                      Clock::time_point pressed{};
                      program.whileRunning = [&](pid_t pid) {
                        if (pressed == Clock::time_point{} && faulty.Requests() > 0) {
                          pressed = Clock::now();
                          ::kill(pid, SIGINT);
                        }
                      };
                      const ova_test::ProgramResult result = ova_test::RunProgram(kOva, program);
                      std::ostringstream report;
                      report << "pressed=" << (pressed != Clock::time_point{})
                             << "\nms=" << ElapsedMs(pressed) << "\ncode=" << result.exitCode
                             << "\nerror=" << (result.error == "\nUser Aborted!\n")
                             << "\nfailure=" << result.failure << "\n";
                      return report.str();
                    });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  ASSERT_EQ(Value(r, "pressed"), "1") << r;
  EXPECT_EQ(Value(r, "failure"), "") << r;
  EXPECT_EQ(Value(r, "code"), "1") << r;
  EXPECT_EQ(Value(r, "error"), "1") << r;
  EXPECT_LT(std::stoll(Value(r, "ms")), 1000) << r;
}

}  // namespace

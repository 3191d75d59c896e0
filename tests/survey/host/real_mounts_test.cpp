// The host bridge on real mounts made for the test in a private mount namespace: a tmpfs, a bind
// mount, an overlay, a loop-mounted image with a label and a volume file, and a FUSE file system
// that never answers. Each is seen through both editions' calls and through `ova` itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dosedition/drive_kind.h"
#include "platform/console/break_signal.h"
#include "platform/dos/dos.h"
#include "platform/host/host_pc.h"
#include "platform/kernel/kernel.h"
#include "platform/machine/current/current_pc.h"
#include "platform/simulated/simulated_pc.h"
#include "survey/classify_drive.h"
#include "survey/drive_table.h"
#include "survey/scan_drives.h"
#include "tests/platform/host/blocking_fuse.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/support/child_process.h"
#include "tests/survey/host/host_survey.h"

namespace {

using Clock = std::chrono::steady_clock;
using hosttest::ElapsedMs;
using hosttest::IsolatedRun;
using hosttest::MountOrSkip;
using hosttest::OvaLine;
using hosttest::PinDrives;
using hosttest::ReportRow;
using hosttest::RunWithPrivateMounts;
using hosttest::Skip;
using hosttest::UseHost;
using hosttest::Value;

const std::string kOva = std::string(OVAMETRIC_BINARY_DIR) + "/ova";

uint64_t DosTotalBytes(int d) {
  platform::FreeSpaceAnswer answer;
  if (dos::GetDiskFreeSpace(static_cast<uint8_t>(d), &answer) == 0xFFFF)
    return 0;
  return uint64_t{answer.bytesPerSector} * answer.sectorsPerCluster * answer.totalClusters;
}

uint64_t StatvfsTotalBytes(const std::string& path) {
  struct statvfs stats {};
  if (::statvfs(path.c_str(), &stats) != 0)
    return 1;
  return uint64_t{stats.f_blocks} * stats.f_frsize;
}

TEST(RealMounts, TmpfsBindMountAndOverlayAnswerAsTheirKinds) {
  const IsolatedRun run = RunWithPrivateMounts([](const std::string& scratch) {
    MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=32m");
    for (const char* dir : {"/src", "/lower", "/upper", "/work"})
      std::filesystem::create_directories(scratch + dir);
    MountOrSkip(scratch + "/src", scratch + "/bind", "", MS_BIND, "");
    MountOrSkip("overlay", scratch + "/merged", "overlay", 0,
                "lowerdir=" + scratch + "/lower,upperdir=" + scratch + "/upper,workdir=" + scratch +
                    "/work");
    PinDrives(scratch, "P=" + scratch + "\nQ=" + scratch + "/bind\nR=" + scratch + "/merged\n");
    UseHost();
    std::ostringstream report;
    for (char letter : {'P', 'Q', 'R'}) {
      const int d = letter - 'A' + 1;
      report << letter << ".windows=" << static_cast<char>(ClassifyDrive(d)) << "\n"
             << letter << ".dos=" << ova::KindSymbol(ova::ClassifyDriveKind(d)) << "\n";
    }
    report << "P.total=" << DosTotalBytes(16) << "\nP.statvfs=" << StatvfsTotalBytes(scratch)
           << "\nR.total=" << DosTotalBytes(18)
           << "\nR.statvfs=" << StatvfsTotalBytes(scratch + "/merged") << "\n";
    std::string ova;
    hosttest::RunProgram({kOva}, &ova);
    report << "ova.P=" << OvaLine(ova, 'P') << "\nova.Q=" << OvaLine(ova, 'Q')
           << "\nova.R=" << OvaLine(ova, 'R') << "\n";
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_EQ(Value(r, "P.windows"), "^");
  EXPECT_EQ(Value(r, "P.dos"), "^");
  EXPECT_EQ(Value(r, "Q.windows"), "=");
  EXPECT_EQ(Value(r, "Q.dos"), "=");
  EXPECT_EQ(Value(r, "R.windows"), " ");
  EXPECT_EQ(Value(r, "R.dos"), "+");
  EXPECT_EQ(Value(r, "P.total"), Value(r, "P.statvfs"));
  EXPECT_EQ(Value(r, "R.total"), Value(r, "R.statvfs"));
  // 32 MiB: 33,554,432 bytes, 32.8 of the system's megabytes; nothing is written to it.
  EXPECT_EQ(Value(r, "ova.P"), "^ P:                   32.8 MB       32.8 MB    100.0%");
  EXPECT_EQ(Value(r, "ova.Q").substr(0, 5), "= Q: ");
  EXPECT_EQ(Value(r, "ova.R").substr(0, 5), "+ R: ");
}

TEST(RealMounts, AMountMadeWhileTheProgramRunsBecomesADrive) {
  const IsolatedRun run = RunWithPrivateMounts([](const std::string& scratch) {
    MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    PinDrives(scratch, "W=" + scratch + "/later\n");
    UseHost();
    uint16_t attributes = 0;
    std::ostringstream report;
    report << "before=" << dos::IoctlBlockDeviceRemote(23, &attributes) << "\n";
    MountOrSkip("ovatest", scratch + "/later", "tmpfs", 0, "size=1m");
    report << "mounted=" << dos::IoctlBlockDeviceRemote(23, &attributes) << "\n";
    report << "attributes=" << attributes << "\n";
    ::umount2((scratch + "/later").c_str(), 0);
    report << "after=" << dos::IoctlBlockDeviceRemote(23, &attributes) << "\n";
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  EXPECT_EQ(Value(run.output, "before"), "0");
  EXPECT_EQ(Value(run.output, "mounted"), "1");
  EXPECT_EQ(Value(run.output, "attributes"), std::to_string(0x0800));
  EXPECT_EQ(Value(run.output, "after"), "0");
}

// A ramfs (no blocks, no size) and a file bind-mounted onto a file cannot be drives: they take
// no letter, so the tmpfs mounted after them takes the letter right after the one before them.
TEST(RealMounts, MountsThatCannotBeDrivesLeaveNoGap) {
  const IsolatedRun run = RunWithPrivateMounts([](const std::string& scratch) {
    MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    std::filesystem::create_directories(scratch + "/ram");
    std::filesystem::create_directories(scratch + "/after");
    std::ofstream(scratch + "/source") << "a file\n";
    std::ofstream(scratch + "/target") << "";
    if (!hosttest::KernelKnows("ramfs"))
      throw Skip{"the kernel has no ramfs"};
    MountOrSkip("ovatest", scratch + "/ram", "ramfs", 0, "");
    MountOrSkip(scratch + "/source", scratch + "/target", "", MS_BIND, "");
    MountOrSkip("ovatest", scratch + "/after", "tmpfs", 0, "size=2m");
    platform::host::HostPc& host = UseHost();
    std::ostringstream report;
    for (int d = 3; d <= 26; ++d) {
      const platform::host::MountEntry* mount = host.MountOf(d);
      if (mount == nullptr)
        continue;
      const std::string& point = mount->mountPoint;
      if (point.compare(0, scratch.size(), scratch) == 0)
        report << (point == scratch ? std::string("scratch") : point.substr(scratch.size() + 1))
               << "=" << d << "\n";
    }
    std::string ova;
    hosttest::RunProgram({kOva}, &ova);
    const char scratchLetter =
        static_cast<char>('@' + std::atoi(Value(report.str(), "scratch").c_str()));
    report << "ova.after=" << OvaLine(ova, static_cast<char>(scratchLetter + 1)) << "\n";
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  if (Value(r, "scratch").front() == '<')
    GTEST_SKIP() << "the mounts of this computer take every letter before the test's";
  EXPECT_EQ(Value(r, "ram"), "<no ram>") << r;
  EXPECT_EQ(Value(r, "target"), "<no target>") << r;
  EXPECT_EQ(std::atoi(Value(r, "after").c_str()), std::atoi(Value(r, "scratch").c_str()) + 1) << r;
  // 2 MiB, nothing written: 2.0 MB, all of it free.
  EXPECT_EQ(Value(r, "ova.after").substr(0, 2), "^ ") << r;
  EXPECT_NE(Value(r, "ova.after").find("2.0 MB        2.0 MB    100.0%"), std::string::npos) << r;
}

// A mount point deeper than the kernel takes in one path (PATH_MAX, 4096 bytes) is reached by
// walking down to it: its drive shows its own figures and its root's files, never those of the
// folder where a path cut at 4095 bytes would end (here exactly at a folder of the scratch tmpfs).
TEST(RealMounts, AMountPointLongerThanAPathIsMeasuredItself) {
  const IsolatedRun run = RunWithPrivateMounts([](const std::string& scratch) {
    MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    std::vector<std::string> names;
    size_t length = scratch.size();
    while (length < 5000) {
      // One folder ends exactly where a cut at 4095 bytes would fall.
      size_t name = 200;
      if (length < 4095 && 4095 - length - 1 < 400)
        name = 4095 - length - 1;
      if (length < 4095 && 4095 - length - 1 < 200)
        name = 4095 - length - 1;
      names.push_back(std::string(name, static_cast<char>('a' + names.size() % 26)));
      length += name + 1;
    }
    int at = ::open(scratch.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string deep = scratch;
    for (size_t i = 0; i < names.size(); ++i) {
      if (::mkdirat(at, names[i].c_str(), 0755) != 0)
        throw Skip{std::string("cannot make the deep folders: ") + std::strerror(errno)};
      if (i + 1 < names.size()) {
        const int next = ::openat(at, names[i].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = next;
      }
      deep += "/" + names[i];
    }
    if (::fchdir(at) != 0)
      throw Skip{"cannot go down to the deep folder"};
    ::close(at);
    MountOrSkip("ovatest", names.back(), "tmpfs", 0, "size=3m");
    const int root = ::open(names.back().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int file = ::openat(root, "STACVOL.000", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0 || ::fallocate(file, 0, 0, 1 << 20) != 0)
      throw Skip{"cannot make the volume file"};
    ::close(file);
    ::close(root);
    if (::chdir("/") != 0)
      throw Skip{"cannot go back to /"};
    platform::host::HostPc& host = UseHost();
    int drive = 0;
    for (int d = 3; d <= 26; ++d) {
      if (host.MountOf(d) != nullptr && host.MountOf(d)->mountPoint == deep)
        drive = d;
    }
    if (drive == 0)
      throw Skip{"the mounts of this computer take every letter before the test's"};
    std::ostringstream report;
    report << "length=" << deep.size() << "\ncut=" << deep[4095]
           << "\ntotal=" << DosTotalBytes(drive) << "\n";
    std::string ova;
    hosttest::RunProgram({kOva}, &ova);
    report << "ova=" << OvaLine(ova, static_cast<char>('@' + drive)) << "\n";
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_GT(std::atoi(Value(r, "length").c_str()), 4096) << r;
  EXPECT_EQ(Value(r, "cut"), "/") << r;
  EXPECT_EQ(Value(r, "total"), "3145728") << r;  // 3 MiB, not the 1 MiB of the scratch tmpfs
  // Less the 1 MiB volume file in its root, which takes as much of the free space.
  const std::string line = Value(r, "ova");
  EXPECT_EQ(line.substr(0, 2), "^ ") << r;
  EXPECT_EQ(line.substr(16), "        2.0 MB        2.0 MB    100.0%") << r;
}

// Without a mount table (no /proc) there is no telling which drives there are: `ova` says so and
// ends with exit code 1 instead of reporting a computer without drives.
TEST(RealMounts, WithoutAMountTableOvaEndsWithAnError) {
  std::string error;
  platform::host::HostSettings settings;
  settings.mountInfoPath = "/nonexistent/mountinfo";
  EXPECT_EQ(platform::host::StartHostPc(settings, error), nullptr);
  EXPECT_EQ(error,
            "the mount table /nonexistent/mountinfo cannot be read: No such file or directory");

  const IsolatedRun run = RunWithPrivateMounts([](const std::string&) {
#if defined(__SANITIZE_ADDRESS__)
    throw Skip{"AddressSanitizer reads /proc/self/maps as the program starts"};
#endif
    if (::umount2("/proc", MNT_DETACH) != 0)
      throw Skip{std::string("cannot unmount /proc here: ") + std::strerror(errno)};
    std::string output;
    const int code = hosttest::RunProgram({kOva}, &output, true);
    return "code=" + std::to_string(code) + "\noutput=" + output;
  });
  SKIP_OR_EXPECT_RAN(run);
  EXPECT_EQ(Value(run.output, "code"), "1") << run.output;
  EXPECT_NE(run.output.find("the mount table /proc/self/mountinfo cannot be read: "),
            std::string::npos)
      << run.output;
}

TEST(RealMounts, ALoopImageShowsItsLabelAndLessItsVolumeFile) {
  const IsolatedRun run = RunWithPrivateMounts([](const std::string& scratch) {
    MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=64m");
    const std::string image = scratch + "/disk.img";
    hosttest::MakeFile(image, 16 * 1024 * 1024);
    // A FAT image where the kernel mounts FAT, else an ext2 one: both carry a label.
    const bool fat = hosttest::KernelKnows("vfat");
    std::string made;
    const std::vector<std::string> make =
        fat ? std::vector<std::string>{"mkfs.vfat", "-n", "OVATESTDISK", image}
            : std::vector<std::string>{"mke2fs", "-q", "-F",          "-t",
                                       "ext2",   "-L", "OVATESTDISK", image};
    if (hosttest::RunProgram(make, &made, true) != 0)
      throw Skip{make[0] + " cannot make an image: " + made};
    std::string device;
    const int loop = hosttest::AttachLoop(image, device);
    MountOrSkip(device, scratch + "/disk", fat ? "vfat" : "ext2", 0, "");
    ::close(loop);  // the mount holds the device now; it detaches when the mount goes
    {
      std::ofstream volume(scratch + "/disk/STACVOL.000", std::ios::binary);
      const std::string block(1024, 'S');
      for (int i = 0; i < 1000; ++i) volume << block;  // 1,024,000 bytes: one megabyte here
    }
    ::sync();
    PinDrives(scratch, "T=" + scratch + "/disk\n");
    UseHost();
    std::ostringstream report;
    platform::FindRecord record;
    report << "label=" << (dos::FindFirst("T:\\*.*", 0x08, &record) == 0 ? record.name : "")
           << "\n";
    report << "stacvol=" << (dos::FindFirst("T:\\STACVOL.*", 0x07, &record) == 0 ? record.size : 0)
           << "\n";
    const uint64_t total = DosTotalBytes(20);
    report << "total=" << total << "\nstatvfs=" << StatvfsTotalBytes(scratch + "/disk") << "\n";
    char expected[64];
    std::snprintf(expected, sizeof expected, "%7.1f MB", double(total - 1024000) / 1024000.0);
    report << "expected=" << expected << "\n";
    std::string ova;
    hosttest::RunProgram({kOva}, &ova);
    report << "ova=" << OvaLine(ova, 'T') << "\n";
    // The Windows edition's survey marks a local disk holding volume files with "!".
    ResetDriveTable();
    ScanDrives();
    report << "scan=" << ReportRow('T') << "\n";
    // Unmounted here rather than with the namespace, so that the loop device is free at once.
    platform::UsePc(std::make_unique<platform::SimulatedPc>(platform::SimMachine{}));
    ::umount2((scratch + "/disk").c_str(), 0);
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_EQ(Value(r, "label"), "OVATESTD.ISK");
  EXPECT_EQ(Value(r, "stacvol"), "1024000");
  EXPECT_EQ(Value(r, "total"), Value(r, "statvfs"));
  const std::string scan = Value(r, "scan");
  EXPECT_EQ(scan.substr(0, 16), "! T: OVATESTDISK") << scan;
  EXPECT_NE(scan.find(Value(r, "expected")), std::string::npos) << scan;
  const std::string line = Value(r, "ova");
  EXPECT_EQ(line.substr(0, 16), "  T: OVATESTDISK") << line;
  EXPECT_NE(line.find(Value(r, "expected")), std::string::npos) << line;
}

TEST(RealMounts, AMountThatNeverAnswersIsOfflineWithinTheTimeLimit) {
  const IsolatedRun run = RunWithPrivateMounts([](const std::string& scratch) {
    MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    std::filesystem::create_directories(scratch + "/hang");
    hosttest::BlockingFuse fuse;
    fuse.Mount(scratch + "/hang");
    PinDrives(scratch, "V=" + scratch + "/hang\n");
    ::setenv("OVAMETRIC_TIMEOUT_MS", "300", 1);
    std::ostringstream report;

    // ova, on its own, gives up on the drive at the limit and reports it offline.
    const auto ovaStart = Clock::now();
    std::string ova;
    const int code = hosttest::RunProgram({kOva}, &ova);
    report << "ova.ms=" << ElapsedMs(ovaStart) << "\nova.code=" << code
           << "\nova.V=" << OvaLine(ova, 'V') << "\n";

    // Two surveys of the Windows edition in one process: the first waits out the limit once, the
    // second starts no new call on the stuck mount.
    platform::host::HostPc& host = UseHost();
    ResetDriveTable();
    const auto first = Clock::now();
    ScanDrives();
    report << "first.ms=" << ElapsedMs(first) << "\nfirst.present=" << DriveTable.PresentNow[22]
           << "\n";
    const int requests = fuse.Requests();
    report << "second.ms=" << hosttest::SurveyTickMs()
           << "\nsecond.present=" << DriveTable.PresentNow[22] << "\n";
    // The other mounts went on in a fresh worker; later surveys start none.
    const int workers = host.Workers().WorkerCount();
    ScanDrives();
    report << "workers=" << workers << "\n";
    // Nor do the DOS calls.
    platform::FindRecord record;
    platform::FreeSpaceAnswer answer;
    const bool dosFailed = dos::GetDiskFreeSpace(22, &answer) == 0xFFFF &&
                           dos::FindFirst("V:\\*.*", 0, &record) != 0 &&
                           dos::FindFirst("V:\\*.*", 0x08, &record) != 0;
    report << "dos.failed=" << dosFailed << "\nnew.requests=" << fuse.Requests() - requests
           << "\nnew.workers=" << host.Workers().WorkerCount() - workers << "\n";
    // The other drives are measured as ever.
    report << "tmpfs.measured=" << (DosTotalBytes(3) > 0) << "\n";
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_EQ(Value(r, "ova.code"), "0");
  EXPECT_EQ(Value(r, "ova.V"), "* V: OFFLINE");
  // The limit is 300 ms; starting, the other drives and the report take far less than a second.
  EXPECT_LT(std::stoll(Value(r, "ova.ms")), 300 + 1500) << r;
  EXPECT_EQ(Value(r, "first.present"), "0");
  EXPECT_GE(std::stoll(Value(r, "first.ms")), 250);
  EXPECT_LT(std::stoll(Value(r, "first.ms")), 300 + 1500);
  EXPECT_EQ(Value(r, "second.present"), "0");
  // A second wait on the stuck mount would cost the whole limit again; the request counters
  // below show that none was made.
  EXPECT_LT(std::stoll(Value(r, "second.ms")), 300);
  EXPECT_EQ(Value(r, "dos.failed"), "1");
  EXPECT_EQ(Value(r, "new.requests"), "0");
  EXPECT_EQ(Value(r, "new.workers"), "0");
  EXPECT_LE(std::stoi(Value(r, "workers")), 2);
  EXPECT_EQ(Value(r, "tmpfs.measured"), "1");
}

// A call that comes back after its time limit: its answer is taken in and dropped, the worker it
// held serves the next call with that call's own answer, and the mount takes calls again.
TEST(RealMounts, AnAnswerThatComesTooLateIsDroppedAndTheMountAnswersAgain) {
  const IsolatedRun run = RunWithPrivateMounts([](const std::string& scratch) {
    MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    std::filesystem::create_directories(scratch + "/t");
    std::filesystem::create_directories(scratch + "/hang");
    MountOrSkip("ovatest", scratch + "/t", "tmpfs", 0, "size=2m");
    hosttest::BlockingFuse fuse;
    fuse.Mount(scratch + "/hang");
    PinDrives(scratch, "T=" + scratch + "/t\nV=" + scratch + "/hang\n");
    ::setenv("OVAMETRIC_TIMEOUT_MS", "200", 1);
    platform::host::HostPc& host = UseHost();
    const auto totalBytes = [](const platform::FreeSpaceAnswer& a) {
      return uint64_t{a.bytesPerSector} * a.sectorsPerCluster * a.totalClusters;
    };
    std::ostringstream report;
    platform::FreeSpaceAnswer answer{};
    report << "t.first=" << (host.FreeSpace(20, answer).status == platform::DriveCall::kOk)
           << "\nv.first=" << host.FreeSpace(22, answer).status << "\n";
    const int key = host.MountOf(22)->mountId;
    report << "v.stuck=" << host.Workers().Stuck(key) << "\n";
    // Let go, the stuck call comes back with an I/O error, late, into its worker's block.
    fuse.Release();
    report << "v.came.back="
           << test_support::WaitFor([&] { return !host.Workers().Stuck(key); }, 10000) << "\n";
    answer = {};
    const bool tAnswered = host.FreeSpace(20, answer).status == platform::DriveCall::kOk;
    report << "t.after=" << tAnswered << "\nt.bytes=" << totalBytes(answer)
           << "\nt.statvfs=" << StatvfsTotalBytes(scratch + "/t") << "\n";
    const auto again = Clock::now();
    report << "v.again=" << host.FreeSpace(22, answer).status << "\nv.again.ms=" << ElapsedMs(again)
           << "\nv.requests=" << fuse.Requests() << "\nworkers=" << host.Workers().WorkerCount()
           << "\n";
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_EQ(Value(r, "t.first"), "1") << r;
  EXPECT_EQ(Value(r, "v.first"), std::to_string(platform::DriveCall::kCriticalError)) << r;
  EXPECT_EQ(Value(r, "v.stuck"), "1") << r;
  EXPECT_EQ(Value(r, "v.came.back"), "1") << r;
  EXPECT_EQ(Value(r, "t.after"), "1") << r;
  EXPECT_EQ(Value(r, "t.bytes"), Value(r, "t.statvfs")) << r;
  // The file system now fails every call at once: an I/O error, which is a critical error.
  EXPECT_EQ(Value(r, "v.again"), std::to_string(platform::DriveCall::kCriticalError)) << r;
  // Answered at once, not after the 200 ms limit.
  EXPECT_LT(std::stoll(Value(r, "v.again.ms")), 200) << r;
  EXPECT_EQ(Value(r, "v.requests"), "2") << r;
  EXPECT_EQ(Value(r, "workers"), "1") << "the worker the late call held serves again: " << r;
}

TEST(RealMounts, CtrlCEndsTheWaitForAMountThatNeverAnswers) {
  const IsolatedRun run = RunWithPrivateMounts([](const std::string& scratch) {
    MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    std::filesystem::create_directories(scratch + "/hang");
    hosttest::BlockingFuse fuse;
    fuse.Mount(scratch + "/hang");
    PinDrives(scratch, "V=" + scratch + "/hang\n");
    ::setenv("OVAMETRIC_TIMEOUT_MS", "60000", 1);
    UseHost();
    std::thread press([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      platform::RequestBreak();
    });
    platform::FreeSpaceAnswer answer;
    const auto start = Clock::now();
    const bool failed = dos::GetDiskFreeSpace(22, &answer) == 0xFFFF;
    const long long ms = ElapsedMs(start);
    press.join();
    platform::ClearBreakRequest();
    return "failed=" + std::to_string(failed) + "\nms=" + std::to_string(ms) + "\n";
  });
  SKIP_OR_EXPECT_RAN(run);
  EXPECT_EQ(Value(run.output, "failed"), "1");
  EXPECT_LT(std::stoll(Value(run.output, "ms")), 2000) << run.output;
}

}  // namespace

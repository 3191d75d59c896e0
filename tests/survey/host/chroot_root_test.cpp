// In a chroot whose "/" is a folder rather than a mount point, the mount table lists no mount at
// "/"; C: is still the file system that holds the root, in both editions.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "survey/drive_table.h"
#include "survey/scan_drives.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/support/run_program.h"
#include "tests/survey/host/host_survey.h"

namespace {

using hosttest::Value;

// Whether the program at `path` needs a loader (and its libraries), which the chroot lacks: a
// dynamically linked build, such as one with the sanitizers.
bool NeedsLoader(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  Elf64_Ehdr header{};
  if (!file.read(reinterpret_cast<char*>(&header), sizeof header))
    return true;
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr program{};
    file.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof program));
    if (!file.read(reinterpret_cast<char*>(&program), sizeof program) ||
        program.p_type == PT_INTERP)
      return true;
  }
  return false;
}

TEST(ChrootRoot, CIsTheFileSystemOfTheRootThoughNoMountIsListedThere) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=8m");
    const std::string jail = scratch + "/jail";
    std::filesystem::create_directories(jail + "/proc");
    std::filesystem::create_directories(jail + "/data");
    std::ofstream(jail + "/ova").close();
    // The program is bound in from the build: a mount on a file, which is no drive.
    hosttest::MountOrSkip(ova_test::OvaPath(), jail + "/ova", "", MS_BIND, "");
    hosttest::MountOrSkip("proc", jail + "/proc", "proc", 0, "");
    hosttest::MountOrSkip("ovatest", jail + "/data", "tmpfs", 0, "size=2m");
    const bool loader = NeedsLoader(ova_test::OvaPath());
    if (::chroot(jail.c_str()) != 0 || ::chdir("/") != 0)
      throw hosttest::Skip{std::string("cannot enter the chroot: ") + std::strerror(errno)};
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    int listedAtRoot = 0;
    while (std::getline(table, line))
      listedAtRoot += line.find(" / / ") != std::string::npos ? 1 : 0;
    struct statvfs stats {};
    ::statvfs("/", &stats);
    std::ostringstream report;
    report << "listed=" << listedAtRoot << "\ntotal=" << uint64_t{stats.f_blocks} * stats.f_frsize
           << "\n";
    std::string ova;
    const int code = loader ? 0 : hosttest::RunProgram({"/ova"}, &ova);
    report << "ova.run=" << !loader << "\nova.code=" << code
           << "\nova.C=" << hosttest::OvaLine(ova, 'C').substr(0, 30)
           << "\nova.D=" << hosttest::OvaLine(ova, 'D').substr(0, 4) << "\n";
    hosttest::UseHost();
    ResetDriveTable();
    hosttest::SurveyTickMs();
    report << "window.C=" << DriveTable.TotalBytes[3]
           << "\nwindow.row=" << hosttest::ReportRow('C').substr(0, 30)
           << "\nwindow.D=" << hosttest::ReportRow('D').substr(0, 4) << "\n";
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  SCOPED_TRACE(r);
  ASSERT_EQ(Value(r, "listed"), "0") << "the chroot's root is a mount point after all";
  // The 8 MiB tmpfs that holds the jail is a RAM disk; the tmpfs mounted inside follows as D:.
  // ova runs in the chroot where it needs no loader.
  if (Value(r, "ova.run") == "1") {
    EXPECT_EQ(Value(r, "ova.code"), "0");
    EXPECT_EQ(Value(r, "ova.C"), "^ C:                    8.2 MB");
    EXPECT_EQ(Value(r, "ova.D"), "^ D:");
  }
  EXPECT_EQ(Value(r, "window.C"), Value(r, "total"));
  EXPECT_EQ(Value(r, "window.row"), "^ C:                    8.2 MB");
  EXPECT_EQ(Value(r, "window.D"), "^ D:");
}

}  // namespace

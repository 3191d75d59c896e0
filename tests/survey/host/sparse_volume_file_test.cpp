// On this computer a compressed-volume file counts with the space it takes, not the length it
// claims: anyone who may write a drive's root can make a sparse DBLSPACE.000 of a terabyte that
// takes nothing, and it must not zero the drive or put its free space above its total. Both
// editions, on a tmpfs of 100 MiB in a private mount namespace.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstdio>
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

constexpr int kE = 5;

// The total and free figures of ova's line, as printed ("102.4 MB").
std::string OvaFigures(const std::string& line) {
  std::istringstream fields(line);
  std::string field, previous, figures;
  while (fields >> field) {
    if (field == "MB")
      figures += (figures.empty() ? "" : " ") + previous + " MB";
    previous = field;
  }
  return figures;
}

std::string Megabytes(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1024000.0);
  return text;
}

TEST(SparseVolumeFile, CountsWithTheSpaceItTakesInBothEditions) {
  const struct Case {
    const char* what;
    const char* name;
    unsigned long long size;
    unsigned long long written;
  } cases[] = {
      {"an empty sparse file of a terabyte", "DBLSPACE.000", 1ull << 40, 0},
      {"a file of 8 MiB with its first 2 MiB written", "STACVOL.000", 8 << 20, 2 << 20},
      {"a file written whole", "DBLSPACE.001", 3 << 20, 3 << 20},
  };
  for (const Case& c : cases) {
    const hosttest::IsolatedRun run =
        hosttest::RunWithPrivateMounts([&c](const std::string& scratch) {
          hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
          const std::string drive = scratch + "/e";
          hosttest::MountOrSkip("ovatest", drive, "tmpfs", 0, "size=100m");
          hosttest::MakeWrittenFile(drive + "/" + c.name, c.size, c.written);
          hosttest::PinDrives(scratch, "E=" + drive + "\n");
          struct statvfs stats {};
          ::statvfs(drive.c_str(), &stats);
          const uint64_t total = uint64_t{stats.f_blocks} * stats.f_frsize - c.written;
          const uint64_t free = uint64_t{stats.f_bavail} * stats.f_frsize;
          std::ostringstream report;
          report << "expected=" << Megabytes(total) << " " << Megabytes(free) << "\nova="
                 << OvaFigures(hosttest::OvaLine(
                        ova_test::RunProgram(ova_test::OvaPath(), {}).output, 'E'));
          hosttest::UseHost();
          ResetDriveTable();
          hosttest::SurveyTickMs();
          report << "\nwindow.total=" << (DriveTable.TotalBytes[kE] == total)
                 << "\nwindow.free=" << (DriveTable.FreeBytes[kE] == free)
                 << "\nwindow.row=" << hosttest::ReportRow('E') << "\n";
          return report.str();
        });
    SKIP_OR_EXPECT_RAN(run);
    const std::string& r = run.output;
    SCOPED_TRACE(std::string(c.what) + "\n" + r);
    EXPECT_EQ(Value(r, "ova"), Value(r, "expected"));
    EXPECT_EQ(Value(r, "window.total"), "1");
    EXPECT_EQ(Value(r, "window.free"), "1");
  }
}

}  // namespace

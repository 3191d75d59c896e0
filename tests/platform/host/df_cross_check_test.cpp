// ova on this computer's own mounts against df: for every mount both list, ova's total and free
// megabytes are df's byte counts divided by 1,024,000, to the printed decimal, however wide the
// figures are.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/host/host_pc.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/platform/scratch_folder.h"
#include "tests/support/ova_report_fields.h"

namespace {

struct Sizes {
  std::string total;
  std::string free;
  bool operator==(const Sizes& other) const { return total == other.total && free == other.free; }
};

std::string Megabytes(unsigned long long bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", double(bytes) / 1024000.0);
  return text;
}

// df's table by mount point, in megabytes as ova prints them.
std::map<std::string, Sizes> DfTable() {
  std::string output;
  std::map<std::string, Sizes> table;
  if (hosttest::RunProgram({"df", "-B1", "--output=target,size,avail"}, &output) != 0)
    return table;
  std::istringstream lines(output);
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    // The mount point may hold blanks; the two numbers are the last two words.
    const size_t availStart = line.find_last_of(' ') + 1;
    const size_t sizeEnd = line.find_last_not_of(' ', availStart - 1) + 1;
    const size_t sizeStart = line.find_last_of(' ', sizeEnd - 1) + 1;
    const size_t targetEnd = line.find_last_not_of(' ', sizeStart - 1) + 1;
    const std::string target = line.substr(0, targetEnd);
    table[target] = {Megabytes(std::stoull(line.substr(sizeStart, sizeEnd - sizeStart))),
                     Megabytes(std::stoull(line.substr(availStart)))};
  }
  return table;
}

// ova's drive lines by letter, read by fields.
std::map<char, Sizes> OvaTable() {
  std::string output;
  std::map<char, Sizes> table;
  hosttest::RunProgram({std::string(OVAMETRIC_BINARY_DIR) + "/ova"}, &output);
  for (const auto& [letter, figures] : test_support::OvaDrives(output))
    table[letter] = {figures.total, figures.free};
  return table;
}

TEST(OvaAgainstDf, EveryMountBothListHasDfsFigures) {
  ScratchFolder config;  // no drives.ini of the user's
  ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  std::string error;
  platform::host::HostSettings settings;
  ASSERT_TRUE(platform::host::LoadHostSettings(settings, error)) << error;
  platform::host::HostPc host(std::move(settings));
  if (DfTable().empty())
    GTEST_SKIP() << "df does not run here";

  // Free space moves while other programs write; a mount counts when df saw the same figures
  // just before and just after ova did, and tries give every mount a quiet moment. Where the
  // root is the only storage and builds write to it beside the tests, that can take many.
  int compared = 0;
  std::string mismatches;
  for (int attempt = 0; attempt < 32; ++attempt) {
    const auto before = DfTable();
    const auto ova = OvaTable();
    const auto after = DfTable();
    compared = 0;
    mismatches.clear();
    bool unsettled = false;
    for (int d = 3; d <= 26; ++d) {
      const platform::host::MountEntry* mount = host.MountOf(d);
      const char letter = static_cast<char>('A' + d - 1);
      if (mount == nullptr || !before.count(mount->mountPoint) || !ova.count(letter))
        continue;
      const Sizes& df = before.at(mount->mountPoint);
      if (!after.count(mount->mountPoint) || !(after.at(mount->mountPoint) == df)) {
        unsettled = true;
        continue;
      }
      ++compared;
      const Sizes& shown = ova.at(letter);
      if (!(shown == df)) {
        mismatches += std::string(1, letter) + ": " + mount->mountPoint + " ova " + shown.total +
                      "/" + shown.free + ", df " + df.total + "/" + df.free + "\n";
      }
    }
    if (mismatches.empty() && !unsettled)
      break;
  }
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_GE(compared, 1) << "no mount listed by both that held still while ova ran";
  EXPECT_EQ(mismatches, "");
}

}  // namespace

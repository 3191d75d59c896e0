// Survey cases that a machine file cannot show: a drive number that names no drive, and a disk
// error met after a drive was found online.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dosedition/survey.h"
#include "tests/dosedition/ova_in_process.h"

namespace {

class SurveyDecisions : public ova_test::OvaInProcess {};

using ova_test::kBanner;
using ova_test::kDoubleRule;
using ova_test::kHeader;
using ova_test::kRule;
using platform::SimMachine;

// Remembers every call about a drive and every read of DOS memory.
class CallRecordingPc : public platform::SimulatedPc {
 public:
  using SimulatedPc::SimulatedPc;
  platform::DriveCall FreeSpace(int drive, platform::FreeSpaceAnswer& answer) override {
    calls.push_back("free " + std::to_string(drive));
    return SimulatedPc::FreeSpace(drive, answer);
  }
  platform::DriveCall FindFirst(const char* pattern, uint16_t attributes,
                                platform::FindRecord& record) override {
    calls.push_back(std::string("find ") + pattern);
    return SimulatedPc::FindFirst(pattern, attributes, record);
  }
  bool ListOfLists(platform::FarPointer& list) override {
    calls.push_back("list of lists");
    return SimulatedPc::ListOfLists(list);
  }
  bool DeviceParameters(int drive, uint8_t (&block)[40]) override {
    calls.push_back("parameters " + std::to_string(drive));
    return SimulatedPc::DeviceParameters(drive, block);
  }
  uint8_t PeekByte(uint32_t linearAddress) override {
    calls.push_back("peek");
    return SimulatedPc::PeekByte(linearAddress);
  }
  std::vector<std::string> calls;
};

// /D= followed by something that is no letter gives a drive number outside 1 to 26 ('1' - 64,
// '[' - 64, the end of the word - 64): it names no drive, is reported like a letter with no drive
// behind it, and never reaches DOS, let alone the CDS.
TEST_F(SurveyDecisions, DriveOptionWithoutALetterNamesNoDrive) {
  for (const char* argument : {"/D=1", "/d:[", "/D=", "-D:@", "/D=~"}) {
    SimMachine machine;
    for (int d = 1; d <= 26; ++d) machine.drives[d].exists = true;
    machine.lastDrive = 26;
    auto& pc = Use(std::make_unique<CallRecordingPc>(std::move(machine)));
    const ova_test::RunResult result = Run({argument});
    EXPECT_EQ(result.exitCode, 0) << argument;
    EXPECT_EQ(result.output, kBanner + kHeader + kRule + kDoubleRule) << argument;
    EXPECT_EQ(result.error, "") << argument;
    EXPECT_TRUE(pc.calls.empty()) << argument << ": " << pc.calls.front();
  }
}

// Drive C: answers its presence test, then its label search meets a disk error (the medium went
// away). That error belongs to C:, whose line is printed from what it answered; D: behind it is
// tested afresh and measured.
class MediumGoneAfterPresenceTest : public platform::SimulatedPc {
 public:
  using SimulatedPc::SimulatedPc;
  platform::DriveCall FindFirst(const char* pattern, uint16_t attributes,
                                platform::FindRecord& record) override {
    if (pattern[0] == 'C' && attributes == platform::kAttrVolumeLabel)
      return platform::DriveCall::Critical(platform::kCriticalDiskNotReady);
    return SimulatedPc::FindFirst(pattern, attributes, record);
  }
};

TEST_F(SurveyDecisions, DiskErrorAfterThePresenceTestLeavesTheNextDriveOnline) {
  SimMachine machine;
  machine.Drive('C').totalClusters = 25000;
  machine.Drive('D').totalClusters = 25000;
  Use(std::make_unique<MediumGoneAfterPresenceTest>(std::move(machine)));
  const ova_test::RunResult result = Run({});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, kBanner + kHeader + kRule +
                               "  C:                  100.0 MB        0.0 MB      0.0%\n"
                               "  D:                  100.0 MB        0.0 MB      0.0%\n" +
                               kRule + "  Total:              200.0 MB        0.0 MB      0.0%\n" +
                               kDoubleRule);
}

}  // namespace

namespace {

// What the chart will read: packed bytes per drive and the kind found last.
TEST_F(SurveyDecisions, VolumeFilesFillPackedBytesAndPackKind) {
  SimMachine machine;
  platform::SimDrive& c = machine.Drive('C');  // 100,000,000 bytes
  c.bytesPerSector = 1000;
  c.sectorsPerCluster = 1;
  c.totalClusters = 100000;
  c.files = {{"STACVOL.DSK", 60000000, 0x07}, {"STACVOL.001", 10000000}};
  platform::SimDrive& d = machine.Drive('D');  // 200,000,000 bytes, files of both kinds
  d.bytesPerSector = 1000;
  d.sectorsPerCluster = 1;
  d.totalClusters = 200000;
  d.files = {{"DBLSPACE.000", 70000000, 0x07}, {"STACVOL.DSK", 50000000}};
  machine.Drive('E').totalClusters = 100;  // none
  Use(std::move(machine));
  ASSERT_EQ(Run({}).exitCode, 0);
  EXPECT_EQ(ova::Survey.TotalBytes[3], 30000000u);
  EXPECT_EQ(ova::Survey.PackedBytes[3], 70000000u);
  EXPECT_EQ(ova::Survey.TotalBytes[4], 80000000u);
  EXPECT_EQ(ova::Survey.PackedBytes[4], 70000000u);  // the DoubleSpace file alone
  EXPECT_EQ(ova::Survey.PackedBytes[5], 0u);
  EXPECT_EQ(ova::Survey.PackKind, 2);
}

// Cluster geometry whose product needs more than 64 bits stops at the largest count instead of
// wrapping to a small, plausible-looking figure.
TEST_F(SurveyDecisions, ByteCountsBeyond64BitsDoNotWrap) {
  SimMachine machine;
  platform::SimDrive& c = machine.Drive('C');
  c.bytesPerSector = UINT32_MAX;
  c.sectorsPerCluster = UINT32_MAX;
  c.totalClusters = UINT32_MAX;
  c.freeClusters = 1;
  Use(std::move(machine));
  ASSERT_EQ(Run({"c"}).exitCode, 0);
  EXPECT_EQ(ova::Survey.TotalBytes[3], UINT64_MAX);
  EXPECT_EQ(ova::Survey.FreeBytes[3], uint64_t{UINT32_MAX} * UINT32_MAX);
}

// Volume files whose sizes add up past 64 bits: the packed bytes stop at the largest count, as the
// byte counts of the drive do, rather than wrapping to a few bytes.
TEST_F(SurveyDecisions, PackedBytesBeyond64BitsDoNotWrap) {
  SimMachine machine;
  platform::SimDrive& c = machine.Drive('C');
  c.totalClusters = 100;
  c.files = {{"STACVOL.000", UINT64_MAX}, {"STACVOL.001", 5}};
  Use(std::move(machine));
  ASSERT_EQ(Run({"c"}).exitCode, 0);
  EXPECT_EQ(ova::Survey.PackedBytes[3], UINT64_MAX);
  EXPECT_EQ(ova::Survey.TotalBytes[3], 0u);
}

}  // namespace

// Survey cases that a machine file cannot show: a drive number that names no drive, and a disk
// error met after a drive was found online.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// ClassifyDriveKind from the CDS flags, the device parameters and the CD-ROM check, under both
// sizes of CDS entry, and never reading beyond the CDS array.
#include "dosedition/drive_kind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/dosedition/ova_in_process.h"

namespace {

using namespace ova;  // the drive kinds and their codes

class DriveKindClassification : public ova_test::OvaInProcess {};

using platform::SimDrive;
using platform::SimMachine;

// Remembers every byte of DOS memory that the logic reads.
class PeekRecordingPc : public platform::SimulatedPc {
 public:
  using SimulatedPc::SimulatedPc;
  uint8_t PeekByte(uint32_t linearAddress) override {
    peeked.push_back(linearAddress);
    return SimulatedPc::PeekByte(linearAddress);
  }
  std::vector<uint32_t> peeked;
};

struct KindCase {
  char letter;
  uint16_t cds;
  std::optional<uint16_t> deviceParams;
  bool cdrom;
  int kind;
};

const KindCase kKinds[] = {
    {'C', 0x4000, 0x0001, false, kLocalHardDisk},
    {'D', 0xC000, 0x0001, false, kNetworkDrive},
    {'E', 0xC000, std::nullopt, true, kCdromDrive},
    {'F', 0x6000, 0x0001, false, kJoinedDrive},
    {'G', 0x5000, 0x0001, false, kSubstitutedDrive},
    {'H', 0x4000, 0x0000, false, kDeviceDriverDrive},  // removable, no door lock
    {'I', 0x4000, std::nullopt, false, kRamDisk},      // failed call outranks the attribute word
    {'J', 0x4000, 0x0002, false, kLocalHardDisk},      // door lock: not a driver's drive
    {'K', 0x8000, 0x0001, false, kKindUnrecognised},   // network without physical
    {'L', 0x0000, 0x0001, false, kKindUnrecognised},
    {'M', 0x4800, 0x0001, false, kLocalHardDisk},  // bits below F000h do not count
    {'N', 0x4000, 0x0001, true, kLocalHardDisk},   // the CD-ROM check only counts for C000h
};

SimMachine KindsMachine(int dosMajor) {
  SimMachine machine;
  machine.dosMajor = dosMajor;
  machine.lastDrive = 'N' - 64;
  for (const KindCase& c : kKinds) {
    SimDrive& drive = machine.Drive(c.letter);
    drive.cdsFlags = c.cds;
    drive.deviceParams = c.deviceParams;
    drive.cdrom = c.cdrom;
  }
  // Beyond the last CDS entry: DOS still knows the drive, the CDS has no entry for it.
  machine.Drive('P').cdsFlags = 0xC000;
  return machine;
}

TEST_F(DriveKindClassification, EveryKindComesOutTheSameUnderDos3AndDos6) {
  for (int major : {3, 4, 6}) {
    Use(KindsMachine(major));
    for (const KindCase& c : kKinds) {
      EXPECT_EQ(ClassifyDriveKind(c.letter - 64), c.kind) << "DOS " << major << " " << c.letter;
    }
    EXPECT_EQ(ClassifyDriveKind('P' - 64), kKindUnrecognised) << major;
  }
}

TEST_F(DriveKindClassification, NothingIsReadBeyondTheLastCdsEntry) {
  for (int major : {3, 6}) {
    auto& pc = Use(std::make_unique<PeekRecordingPc>(KindsMachine(major)));
    dos::FarPointer list;
    ASSERT_TRUE(dos::GetListOfLists(&list));
    const uint32_t cds = dos::PeekFarPointer(dos::Offset(list, 0x16)).Linear();
    const uint32_t end = cds + ('N' - 64) * (major > 3 ? 88u : 81u);
    pc.peeked.clear();
    for (int d = 1; d <= 26; ++d) ClassifyDriveKind(d);
    ASSERT_FALSE(pc.peeked.empty());
    for (uint32_t address : pc.peeked) {
      const bool inListOfLists = address >= list.Linear() && address < list.Linear() + 0x22;
      EXPECT_TRUE(inListOfLists || (address >= cds && address < end))
          << "DOS " << major << " read at " << std::hex << address;
    }
  }
}

TEST_F(DriveKindClassification, KindSymbolsAndTheFailureOfTheListOfLists) {
  const char expected[] = {' ', '#', ' ', '+', '=', '*', '^', '>', ' '};
  for (int code = kKindFailure; code <= kCdromDrive + 1; ++code) {
    EXPECT_EQ(KindSymbol(code), code < 0 ? ' ' : expected[code]) << code;
  }
  SimMachine machine = KindsMachine(6);
  machine.listOfLists = false;
  Use(std::move(machine));
  EXPECT_EQ(ClassifyDriveKind(3), kKindFailure);
}

}  // namespace

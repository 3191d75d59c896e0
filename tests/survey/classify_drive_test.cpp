// The type symbol from the attribute word, the CD-ROM extension and Windows' removable answer.
#include "survey/classify_drive.h"

#include <gtest/gtest.h>

#include <optional>

#include "survey_fixture.h"

namespace {

using survey_test::SurveyTest;

struct ClassifyCase {
  std::optional<uint16_t> attributes;  // nullopt: the 4409h call fails
  bool cdrom;                          // the extension claims the drive
  bool removable;                      // GetDriveType answers 2
  uint16_t withExtension;              // the symbol with the CD-ROM extension installed
  uint16_t withoutExtension;           // and without it
  const char* what;
};

class ClassifyDriveTest : public SurveyTest {};

// Runs each case on drive E: with and without the CD-ROM extension. The high bits of the word
// matter: 0x0842 has bit 11 set together with lower bits and stays blank, 0x0800 is bit 11 alone
// and gives '^', and 0x4842 has bit 14, which wins over bit 11. The removable answer turns only a
// blank into '-'.
TEST_F(ClassifyDriveTest, SymbolFollowsAttributesThenCdromThenRemovable) {
  const ClassifyCase cases[] = {
      {0x0842, false, false, ' ', ' ', "local hard disk"},
      {0x1000, false, false, '#', '#', "bit 11 clear: network"},
      {0x8000, false, false, '#', '#', "bit 15 alone changes nothing"},
      {0x4000, false, false, '*', '*', "device driver"},
      {0x4842, false, false, '*', '*', "driver even when local"},
      {0xC000, false, false, '=', '=', "bits 15 and 14: substituted"},
      {0x0800, false, false, '^', '^', "exactly bit 11: RAM disk"},
      {0x0842, false, true, '-', '-', "blank and removable"},
      {0x0800, false, true, '^', '^', "a removable RAM disk stays a RAM disk"},
      {0x1000, false, true, '#', '#', "only a blank symbol becomes removable"},
      {0x0842, true, false, '>', ' ', "CD-ROM, by its attribute word without the extension"},
      {0x1000, true, false, '>', '#', "CD-ROM with bit 11 clear is not a network drive"},
      {0x0842, true, true, '>', '-', "a CD-ROM drive is not taken for removable"},
      {std::nullopt, false, false, 0, 0, "no device"},
      {std::nullopt, true, false, 0, 0, "the attribute call decides existence"},
  };
  for (const bool extension : {true, false}) {
    for (const ClassifyCase& c : cases) {
      // A new machine for each case, so that no flag of the case before remains.
      platform::SimMachine machine;
      machine.cdromExtension = extension;
      platform::SimDrive& drive = machine.Drive('E');
      drive.attributes = c.attributes;
      drive.cdrom = c.cdrom;
      drive.removable = c.removable;
      Use(machine);
      // Drives are numbered from 1 for A:, so 5 is E:. An expected 0 means that there is no such
      // drive.
      EXPECT_EQ(ClassifyDrive(5), extension ? c.withExtension : c.withoutExtension)
          << c.what << (extension ? "" : ", no CD-ROM extension");
    }
  }
}

// A: and B: are set up as removable and still give 0, not '-', so the letters themselves rule them
// out. C: with the simulator's default settings counts as a local disk.
TEST_F(ClassifyDriveTest, FloppyLettersAndMissingDrivesAreAbsent) {
  platform::SimMachine machine;
  machine.Drive('A').removable = true;
  machine.Drive('B').removable = true;
  machine.Drive('C');
  Use(machine);
  EXPECT_EQ(ClassifyDrive(1), 0);
  EXPECT_EQ(ClassifyDrive(2), 0);
  EXPECT_EQ(ClassifyDrive(3), ' ');
  EXPECT_EQ(ClassifyDrive(4), 0);  // no such drive
  EXPECT_EQ(ClassifyDrive(26), 0);
}

}  // namespace

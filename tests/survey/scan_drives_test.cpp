// The drive scan on small simulated PCs: which drives get lines and in which rows, what a new
// drive's static information is, what a known drive keeps, and the figures of today's drives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/kernel/kernel.h"
#include "survey/classify_drive.h"
#include "survey_fixture.h"

namespace {

using platform::SimDrive;
using platform::SimMachine;
using survey_test::Disk;
using survey_test::SurveyTest;

// The Total line when both sums are 0: the percentage prints as 0.0 although there is no total to
// divide by.
constexpr const char kEmptyTotal[] = "  Total:                0.0 MB        0.0 MB      0.0%";

// Adds nothing to the fixture but a name. Each test builds a SimMachine, hands it over with Use,
// runs a scan with Refresh and reads the lines with Row; once it is in use, the machine is changed
// through Machine(). Row 0 is the header, the drives follow from row 1, then come one empty row
// and the Total line. Drive tables and Machine().drives are indexed from A: = 1, so C: is 3.
class ScanDrivesTest : public SurveyTest {};

// Of the seven drives set up here only C: and E: get lines. The others each lack one condition for
// a line: an answer to the free-space call, a size above 0, no skip mark, or a medium.
TEST_F(ScanDrivesTest, OnlyMeasuredDrivesGetLinesInLetterOrder) {
  SimMachine machine;
  Disk(machine, 'C', 102400000, 51200000).label = "SYSTEM";
  // D: does not exist.
  Disk(machine, 'E', 10240000, 1024000).attributes = 0x1000;
  Disk(machine, 'F', 1024000, 0).freeSpaceFails = true;                   // free-space call fails
  Disk(machine, 'G', 0, 0);                                               // size 0
  Disk(machine, 'H', 1024000, 0);                                         // skipped below
  Disk(machine, 'I', 1024000, 0).criticalError = SimDrive::Fault::kDisk;  // no medium
  Use(machine);
  // Index 8 is H:. The drive itself answers normally, so the mark alone keeps its line away.
  DriveTable.Skipped[8] = 1;

  Refresh();

  EXPECT_EQ(Row(0), "  Drive               Total          Free        %Free ");
  EXPECT_EQ(Row(1), "  C: SYSTEM           100.0 MB       50.0 MB     50.0%");
  EXPECT_EQ(Row(2), "# E:                   10.0 MB        1.0 MB     10.0%");
  EXPECT_EQ(Row(3), "");
  // The percentage comes from the sums and is not an average of the lines: 52,224,000 of
  // 112,640,000 bytes is 46.4%, while the mean of 50.0 and 10.0 would be 30.0.
  EXPECT_EQ(Row(4), "  Total:              110.0 MB       51.0 MB     46.4%");
  // A skipped drive stays present (it stays in the Drives menu) without a line.
  const uint16_t present[] = {0, 0, 0, 1, 0, 1, 0, 0, 1, 0};  // A: to I:
  // Element 0 is only a placeholder, as no drive has number 0. F:, G: and I: exist on the machine
  // but count as absent, because they could not be measured.
  for (int d = 1; d <= 9; ++d) EXPECT_EQ(DriveTable.PresentNow[d], present[d]) << DriveLetter(d);
}

// Two ways to have nothing to show: no drives at all, and drives that are all skipped. The lines
// are the same, and only PresentNow tells the two apart.
TEST_F(ScanDrivesTest, NoShownDriveLeavesAnEmptyRowAndAZeroTotal) {
  for (const bool skipAll : {false, true}) {
    ResetDriveTable();
    started_ = false;  // a first scan: a refresh would show drives that came with skip marks
    SimMachine machine;
    if (skipAll) {
      Disk(machine, 'C', 1024000, 1024000);
      Disk(machine, 'Z', 1024000, 1024000);
    }
    Use(machine);
    // Set in both passes. On the machine without drives the marks stand for drives that are not
    // there and must not make them present.
    DriveTable.Skipped[3] = DriveTable.Skipped[26] = 1;
    Refresh();
    EXPECT_EQ(Row(1), "") << skipAll;
    EXPECT_EQ(Row(2), kEmptyTotal) << skipAll;
    EXPECT_EQ(DriveTable.PresentNow[3], skipAll ? 1 : 0);
  }
}

// The fullest table, C: to Z:. With the header, 24 drive lines, the empty row and the Total it
// takes rows 0 to 26.
TEST_F(ScanDrivesTest, TwentyFourDrivesFillAllRows) {
  SimMachine machine;
  for (char letter = 'C'; letter <= 'Z'; ++letter) Disk(machine, letter, 1024000, 512000);
  Use(machine);
  Refresh();
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(Row(row)[2], 'C' + row - 1) << row;
    EXPECT_EQ(Row(row).substr(kTotalFieldColumn), "    1.0 MB        0.5 MB     50.0%") << row;
  }
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Row(26), "  Total:               24.0 MB       12.0 MB     50.0%");
}

// A scan writes as far as its own Total line and clears nothing behind it. With three drives the
// Total is in row 5; without D: it moves up to row 4, and row 5 still holds the old one. Text
// behind the Total is therefore not current.
TEST_F(ScanDrivesTest, RowsBehindAShorterTableKeepTheirOlderText) {
  SimMachine machine;
  for (const char letter : {'C', 'D', 'E'}) Disk(machine, letter, 1024000, 1024000);
  Use(machine);
  Refresh();
  const std::string oldTotal = Row(5);
  Machine().drives[4].exists = false;
  Refresh();
  EXPECT_EQ(Row(1)[2], 'C');
  EXPECT_EQ(Row(2)[2], 'E');
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(Row(4), "  Total:                2.0 MB        2.0 MB    100.0%");
  EXPECT_EQ(Row(5), oldTotal);
}

// The dot is only taken out, so the characters behind it move up by one. A missing label is stored
// as 11 blanks, not as an empty string, which keeps the figures in their columns.
TEST_F(ScanDrivesTest, LabelsLoseTheDotThatDosPutsAfterTheEighthCharacter) {
  struct LabelCase {
    const char* dos;  // nullptr: no label
    const char* shown;
  } const cases[] = {
      {"ABCDEFGH.IJK", "ABCDEFGHIJK"},
      {"ABCDEFGH.I", "ABCDEFGHI"},
      {"WORK", "WORK"},
      {nullptr, "           "},
  };
  for (const LabelCase& c : cases) {
    ResetDriveTable();
    SimMachine machine;
    SimDrive& drive = Disk(machine, 'C', 1024000, 0);
    if (c.dos != nullptr)
      drive.label = c.dos;
    Use(machine);
    Refresh();
    EXPECT_STREQ(DriveTable.Label[3], c.shown);
    // The label field is 11 wide from column 5, so the expected text is padded in the same way:
    // "WORK" is followed by 7 blanks.
    EXPECT_EQ(Row(1).substr(5, 11), (std::string(c.shown) + "           ").substr(0, 11));
  }
}

// The size of matching files comes off the total, never off the free space. Sizes of one kind add
// up, 10,240,000 + 5,120,000 = 15,360,000, but DoubleSpace files replace a Stacker sum: 10,240,000
// is taken off, not 30,720,000. An empty Stacker file still sets the pack kind, yet leaves the
// symbol blank.
TEST_F(ScanDrivesTest, VolumeFilesAreSubtractedFromTheDriveThatHoldsThem) {
  struct VolumeCase {
    uint16_t attributes;
    std::vector<platform::SimFile> files;
    uint64_t packed;
    char symbol;
    uint64_t packKind;
    const char* what;
  } const cases[] = {
      {0x0842, {{"STACVOL.DSK", 20480000, 0x07}}, 20480000, '!', kPackStacker, "one Stacker file"},
      {0x0842,
       {{"STACVOL.000", 10240000, 0x07}, {"CONFIG.SYS", 310}, {"STACVOL.001", 5120000, 0x06}},
       15360000,
       '!',
       kPackStacker,
       "every match is added"},
      {0x0842,
       {{"STACVOL.DSK", 20480000, 0x07}, {"DBLSPACE.000", 10240000, 0x07}},
       10240000,
       '!',
       kPackDoubleSpace,
       "DoubleSpace replaces the Stacker sum"},
      {0x1000,
       {{"DBLSPACE.000", 20480000, 0x07}},
       20480000,
       '#',
       kPackDoubleSpace,
       "a network drive keeps its symbol"},
      {0x0842, {{"STACVOL", 0, 0x07}}, 0, ' ', kPackStacker, "an empty file subtracts nothing"},
      {0x0842, {{"CONFIG.SYS", 310}}, 0, ' ', kPackNone, "no volume files"},
  };
  for (const VolumeCase& c : cases) {
    // Every case uses C:. Without a fresh table it would pass for a drive already known, whose
    // files are not looked at again.
    ResetDriveTable();
    SimMachine machine;
    SimDrive& drive = Disk(machine, 'C', 102400000, 51200000);
    drive.attributes = c.attributes;
    drive.files = c.files;
    Use(machine);
    Refresh();
    EXPECT_EQ(DriveTable.PackedBytes[3], c.packed) << c.what;
    EXPECT_EQ(DriveTable.TotalBytes[3], 102400000u - c.packed) << c.what;
    EXPECT_EQ(DriveTable.FreeBytes[3], 51200000u) << c.what;
    EXPECT_EQ(Row(1)[0], c.symbol) << c.what;
    EXPECT_EQ(PackKind(), c.packKind) << c.what;
  }
}

// 102,400,000 - 20,480,000 = 81,920,000 bytes, shown as 80.0 MB. The percentage is taken of this
// reduced total, so 40.0 MB free is 50.0%.
TEST_F(ScanDrivesTest, StackerHardDiskShowsTwentyMegabytesLess) {
  SimMachine machine;
  Disk(machine, 'C', 102400000, 40960000).files = {{"STACVOL.DSK", 20480000, 0x07}};
  Use(machine);
  Refresh();
  EXPECT_EQ(Row(1), "! C:                   80.0 MB       40.0 MB     50.0%");
  // The subtraction is not repeated while the drive stays present.
  Refresh();
  EXPECT_EQ(Row(1), "! C:                   80.0 MB       40.0 MB     50.0%");
}

// One value serves the whole scan, not one per drive. Drives are read in letter order, so a later
// drive with volume files overwrites what an earlier one set, and the value outlives both drives.
TEST_F(ScanDrivesTest, PackKindIsTheKindFoundLastAndIsNeverReset) {
  SimMachine machine;
  Disk(machine, 'C', 102400000, 0).files = {{"DBLSPACE.000", 1024000, 0x07}};
  Disk(machine, 'D', 102400000, 0).files = {{"STACVOL.DSK", 1024000, 0x07}};
  Use(machine);
  Refresh();
  EXPECT_EQ(PackKind(), kPackStacker);  // D: comes after C:
  Machine().drives[3].exists = false;
  Machine().drives[4].exists = false;
  Refresh();
  EXPECT_EQ(PackKind(), kPackStacker);
}

// A CD-ROM drive: 600.0 MB by DOS, the audio disc's playing time in the CD audio device.
SimDrive& Cdrom(SimMachine& machine, char letter) {
  // The reference points into the caller's machine, so a test can go on setting fields before it
  // calls Use.
  SimDrive& drive = machine.Drive(letter);
  drive.cdrom = true;
  drive.bytesPerSector = 2048;
  drive.sectorsPerCluster = 1;
  drive.totalClusters = 300000;
  drive.freeClusters = 0;
  return drive;
}

// A playing time other than 0 replaces the DOS size even when it gives far less: one second makes
// 147,400 bytes out of a drive of 614,400,000.
TEST_F(ScanDrivesTest, CdromDriveIsAsBigAsItsAudioDisc) {
  struct CdCase {
    uint32_t audioMs;
    uint64_t total;
    const char* shown;
  } const cases[] = {
      {4440000, 654456000, "  639.1"},  // 74 minutes at 147.4 bytes a millisecond
      {1000, 147400, "    0.1"},
      {0, 614400000, "  600.0"},  // no audio disc: the DOS size
  };
  for (const CdCase& c : cases) {
    ResetDriveTable();
    SimMachine machine;
    Cdrom(machine, 'E');
    machine.cdAudioLengthMs = c.audioMs;
    Use(machine);
    Refresh();
    EXPECT_EQ(DriveTable.Symbol[5], kSymbolCdrom);
    EXPECT_EQ(DriveTable.TotalBytes[5], c.total) << c.audioMs;
    EXPECT_EQ(TotalField(1), c.shown) << c.audioMs;
    EXPECT_EQ(Row(1).substr(kPercentFieldColumn), "  0.0%");
  }
}

TEST_F(ScanDrivesTest, CdromDriveKeepsItsSizeUntilItWasAbsent) {
  SimMachine machine;
  Cdrom(machine, 'E').freeSpaceFails = true;  // no disc
  machine.cdAudioLengthMs = 4440000;
  Use(machine);
  Refresh();
  // A drive whose free-space call fails counts as absent, so the first scan that succeeds treats
  // it as new and asks for the playing time.
  EXPECT_EQ(DriveTable.PresentNow[5], 0);
  EXPECT_EQ(Row(1), "");

  Machine().drives[5].freeSpaceFails = false;  // a disc is inserted
  Refresh();
  EXPECT_EQ(TotalField(1), "  639.1");

  Machine().cdAudioLengthMs = 1000000;  // changed while present: not noticed
  Refresh();
  EXPECT_EQ(TotalField(1), "  639.1");

  // One scan with a failing call is enough of an absence: the next success reads the length again,
  // 1,000,000 * 147.4 = 147,400,000 bytes.
  Machine().drives[5].freeSpaceFails = true;
  Refresh();
  EXPECT_EQ(Row(1), "");
  Machine().drives[5].freeSpaceFails = false;
  Refresh();
  EXPECT_EQ(TotalField(1), "  143.9");  // 1,000,000 ms
}

TEST_F(ScanDrivesTest, CdromDriveWithVolumeFilesLosesTheirSizeOnce) {
  SimMachine machine;
  Cdrom(machine, 'E').files = {{"STACVOL.000", 10240000, 0x01}};
  machine.cdAudioLengthMs = 4440000;
  Use(machine);
  // The size from the first scan is kept, so the file must come off it just once. A second
  // subtraction would show 619.1 instead of 629.1. The symbol stays that of a CD-ROM drive, not
  // '!'.
  for (int refresh = 0; refresh < 3; ++refresh) {
    Refresh();
    EXPECT_EQ(DriveTable.TotalBytes[5], 654456000u - 10240000u) << refresh;
    EXPECT_EQ(TotalField(1), "  629.1") << refresh;
    EXPECT_EQ(Row(1)[0], '>');
  }
}

TEST_F(ScanDrivesTest, KnownDriveKeepsItsStaticInformationWhilePresent) {
  SimMachine machine;
  Disk(machine, 'C', 1024000, 1024000).label = "OLD";
  Use(machine);
  Refresh();
  ASSERT_EQ(Row(1).substr(0, 8), "  C: OLD");

  Machine().drives[3].label = "NEW";
  Machine().drives[3].attributes = 0x1000;
  // Clusters are one byte here, so 512,000 of them show as 0.5 MB.
  Machine().drives[3].freeClusters = 512000;
  Refresh();
  EXPECT_EQ(Row(1).substr(0, 8), "  C: OLD");  // only size and free space are asked again
  EXPECT_EQ(FreeField(1), "    0.5");

  // The drive has to be missing in a whole scan. If it were switched off and on between two
  // refreshes, the old label and symbol would stay.
  Machine().drives[3].exists = false;
  Refresh();
  Machine().drives[3].exists = true;
  Refresh();
  EXPECT_EQ(Row(1).substr(0, 8), "# C: NEW");
}

TEST_F(ScanDrivesTest, DriveSkippedFromItsFirstAppearanceIsReadBeforeItsFirstLine) {
  SimMachine machine;
  Disk(machine, 'C', 1024000, 1024000);
  SimDrive& h = Disk(machine, 'H', 102400000, 51200000);
  h.label = "BACKUP";
  h.files = {{"DBLSPACE.000", 20480000, 0x07}};
  Use(machine);
  DriveTable.Skipped[8] = 1;
  Refresh();
  Refresh();
  // Makes sure that the case is the intended one: the table calls H: present before although
  // nothing has been read about it. That flag alone must not make a drive count as known.
  ASSERT_EQ(DriveTable.PresentBefore[8], 1);

  DriveTable.Skipped[8] = 0;
  Refresh();
  EXPECT_EQ(Row(2), "! H: BACKUP            80.0 MB       50.0 MB     62.5%");
  EXPECT_EQ(Row(3), "");
}

TEST_F(ScanDrivesTest, DriveShownAgainAfterBeingHiddenIsReadAnew) {
  SimMachine machine;
  Disk(machine, 'C', 1024000, 1024000).label = "OLD";
  Use(machine);
  Refresh();
  DriveTable.Skipped[3] = 1;
  Refresh();
  Machine().drives[3].label = "NEW";  // a new disc while the drive was hidden
  Refresh();
  // C: was present in every scan, so here it is the time under the skip mark, not an absence, that
  // makes its information be read again.
  DriveTable.Skipped[3] = 0;
  Refresh();
  EXPECT_EQ(Row(1).substr(0, 8), "  C: NEW");
}

TEST_F(ScanDrivesTest, DriveGoneWhileItIsReadTakesTheSymbolDecidedLast) {
  // The second attribute call for E:, made while its static information is read, fails.
  struct VanishingPc : platform::CountingPc {
    using CountingPc::CountingPc;
    bool BlockDeviceAttributes(int drive, uint16_t& attributes) override {
      // The first call lets E: pass as present, the second fails while its symbol is being
      // decided, and later calls succeed again. E: still gets its line, with the symbol left from
      // the drive before it.
      if (drive == 5 && ++callsForE == 2)
        return false;
      return CountingPc::BlockDeviceAttributes(drive, attributes);
    }
    int callsForE = 0;
  };
  // The second pass expects a blank after a pass that ended with '#', so no symbol may carry over
  // between the two.
  for (const bool networkBefore : {true, false}) {
    ResetDriveTable();
    SimMachine machine;
    if (networkBefore)
      Disk(machine, 'C', 1024000, 0).attributes = 0x1000;
    Disk(machine, 'E', 1024000, 0).attributes = 0x4000;
    Use(std::make_unique<VanishingPc>(std::make_unique<platform::SimulatedPc>(machine)));
    Refresh();
    const std::string line = Row(networkBefore ? 2 : 1);
    EXPECT_EQ(line.substr(0, 4), networkBefore ? "# E:" : "  E:");  // blank when none before
  }
}

TEST_F(ScanDrivesTest, FiguresOfLargeDrivesAreRightAndNoLineIsCut) {
  SimMachine machine;
  SimDrive& c = machine.Drive('C');  // about 2 TB, 50,000 MB free
  c.bytesPerSector = 4096;
  c.sectorsPerCluster = 8;
  c.totalClusters = 61035156;
  c.freeClusters = 1562500;
  // A cluster has 32,768 bytes, so the total is 2 to the power of 33 and the free space one
  // cluster above 2 to the power of 32. Cut to 32 bits they would be 0 and 32,768.
  SimDrive& d = machine.Drive('D');  // 8 GiB, 4 GiB and a cluster free: 32 bits would wrap both
  d.bytesPerSector = 512;
  d.sectorsPerCluster = 64;
  d.totalClusters = 262144;
  d.freeClusters = 131073;
  Use(machine);
  Refresh();
  EXPECT_EQ(DriveTable.TotalBytes[3], 1999999991808u);
  EXPECT_EQ(DriveTable.FreeBytes[3], 51200000000u);
  EXPECT_EQ(DriveTable.TotalBytes[4], 8589934592u);
  EXPECT_EQ(DriveTable.FreeBytes[4], 4295000064u);
  // The total wider than its field pushes the rest of the line to the right.
  EXPECT_EQ(Row(1), "  C:                1953125.1 MB    50000.0 MB      2.6%");
  EXPECT_EQ(Row(2), "  D:                 8388.6 MB     4194.3 MB     50.0%");
  EXPECT_EQ(Row(4), "  Total:            1961513.7 MB    54194.3 MB      2.8%");
}

// The probe looks at the error mode from inside a drive call, the only moment at which the scan's
// own setting can be seen.
TEST_F(ScanDrivesTest, ErrorModeFailsCriticalErrorsDuringTheScanOnly) {
  struct ErrorModeProbe : platform::CountingPc {
    using CountingPc::CountingPc;
    platform::DriveCall FreeSpace(int drive, platform::FreeSpaceAnswer& answer) override {
      // SetErrorMode returns the mode it replaces, so reading the mode means changing it. The next
      // line puts it back before the call goes on.
      modeDuringScan = SetErrorMode(0);
      SetErrorMode(modeDuringScan);
      return CountingPc::FreeSpace(drive, answer);
    }
    // A start value that differs from both modes in play: if FreeSpace were never called, the
    // check would fail instead of passing by chance.
    UINT modeDuringScan = 99;
  };
  SimMachine machine;
  Disk(machine, 'C', 1024000, 0);
  auto probe =
      std::make_unique<ErrorModeProbe>(std::make_unique<platform::SimulatedPc>(std::move(machine)));
  // Taken before the move, as Use becomes the owner and probe is null afterwards.
  ErrorModeProbe* seen = probe.get();
  Use(std::move(probe));
  // A known starting mode, so that the 0 returned at the end shows that the scan restored what it
  // found.
  SetErrorMode(0);
  Refresh();
  EXPECT_EQ(seen->modeDuringScan, SEM_FAILCRITICALERRORS);
  EXPECT_EQ(SetErrorMode(0), 0u);
}

TEST_F(ScanDrivesTest, KnownDriveIsOnlyAskedForItsSizeAndFreeSpace) {
  SimMachine machine;
  Disk(machine, 'C', 1024000, 0).label = "SYSTEM";  // blank symbol: Windows is asked too
  Disk(machine, 'D', 1024000, 0).attributes = 0x1000;
  Cdrom(machine, 'E');
  machine.cdAudioLengthMs = 4440000;
  Use(machine);

  // A new drive: two attribute calls, two label searches, both volume-file searches.
  Refresh();
  const platform::CountingPc::Counts first = Counting().Calls();
  EXPECT_EQ(first.blockDeviceAttributes, 3u * 2 + 21);  // 21 absent letters asked once
  EXPECT_EQ(first.findFirst, 3u * 4);
  EXPECT_EQ(first.freeSpace, 3u);
  // Only E: is a CD-ROM drive, so only one drive is asked for a playing time.
  EXPECT_EQ(first.cdAudioLength, 1u);

  // Without this the second set of counts would include the calls of the first scan.
  Counting().ResetCounts();
  Refresh();
  const platform::CountingPc::Counts steady = Counting().Calls();
  EXPECT_EQ(steady.blockDeviceAttributes, 3u + 21);
  EXPECT_EQ(steady.cdromDriveCheck, 3u);
  // Only C: gets this far. The attributes settle D: and the CD-ROM check settles E:, so Windows is
  // asked just for the drive whose symbol is still blank.
  EXPECT_EQ(steady.driveType, 1u);
  EXPECT_EQ(steady.findFirst, 3u);  // the label search whose outcome is not used
  EXPECT_EQ(steady.findNext, 0u);
  EXPECT_EQ(steady.freeSpace, 3u);
  EXPECT_EQ(steady.cdAudioLength, 0u);
  // Catches a new kind of call in the steady scan that none of the counters above would show.
  EXPECT_EQ(steady.other, 0u);
}

}  // namespace

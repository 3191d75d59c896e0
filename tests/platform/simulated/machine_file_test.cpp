// Machine files: the sample PC as a file, every kind of value, and refusals that say where.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/machine/current/current_pc.h"
#include "platform/machine/current/machine_selection.h"
#include "platform/simulated/simulated_pc.h"
#include "tests/platform/scratch_folder.h"

namespace {

using platform::SimDrive;
using platform::SimMachine;

// Tests the way from a machine file's text to a SimMachine, and from the environment to the PC
// that the program uses. The loader tests write small files into a scratch folder, load them and
// check either the fields or the error text, which has to carry the path, line and key. The
// MachineSelection tests set environment variables, call SelectPcFromEnvironment and look at
// CurrentPc. Both of those are state of the whole process, so that fixture puts them back after
// each test.
TEST(MachineFile, TheSampleFileIsTheBuiltInSamplePc) {
  SimMachine loaded;
  std::string error;
  ASSERT_TRUE(platform::LoadMachineFile(OVAMETRIC_SOURCE_DIR "/docs/sample.pc", loaded, error))
      << error;
  const SimMachine sample = platform::SampleMachine();
  // Drives are indexed by letter, A as 1 to Z as 26. Comparing them one by one first makes a
  // difference show its letter; the comparison of whole machines afterwards also covers the fields
  // outside the drives.
  for (int d = 1; d <= 26; ++d) {
    EXPECT_TRUE(loaded.drives[d] == sample.drives[d]) << "drive " << char('A' + d - 1);
  }
  EXPECT_TRUE(loaded == sample);
}

TEST(MachineFile, ReadsEveryKindOfValueAndDefaultsTheRest) {
  ScratchFolder folder;
  const std::string path = folder.Write("pc.ini",
                                        "; a test machine\r\n"
                                        "[pc]\r\n"
                                        "dosversion = 3.3\r\n"
                                        "CurrentDrive=d:\r\n"
                                        "LastDrive=e   ; CDS entries A: to E:\r\n"
                                        "CdAudioLength=0x10\r\n"
                                        "WindowsDir=win\r\n"
                                        "[d]\r\n"
                                        "Attributes=FAIL\r\n"
                                        "DeviceParams=fail\r\n"
                                        "Cds=0XC000\r\n"
                                        "Label=MY DISK.X\r\n"
                                        "Files=stacvol.000 0x100000000 , B 0\r\n"
                                        "FreeStep=-7\r\n"
                                        "Resize=3125000 1000000 ,0x10  0\r\n"
                                        "CriticalError=Device\r\n"
                                        "[Z]  ; the last drive [Z:]\r\n");
  SimMachine m;
  std::string error;
  ASSERT_TRUE(platform::LoadMachineFile(path, m, error)) << error;
  EXPECT_EQ(m.dosMajor, 3);
  EXPECT_EQ(m.dosMinor, 30);
  EXPECT_EQ(m.currentDrive, 4);
  EXPECT_EQ(m.lastDrive, 5);
  EXPECT_EQ(m.cdAudioLengthMs, 16u);
  EXPECT_EQ(m.windowsDir, folder.Path() + "/win");
  const SimDrive& d = m.drives[4];
  EXPECT_FALSE(d.attributes.has_value());
  EXPECT_FALSE(d.deviceParams.has_value());
  EXPECT_EQ(d.cdsFlags, 0xC000);
  EXPECT_EQ(d.label, "MY DISK.X");
  ASSERT_EQ(d.files.size(), 2u);
  EXPECT_EQ(d.files[0].name, "STACVOL.000");
  EXPECT_EQ(d.files[0].size, 0x100000000u);
  EXPECT_EQ(d.freeStep, -7);
  EXPECT_EQ(d.resizes, (std::vector<platform::SimSize>{{3125000, 1000000}, {16, 0}}));
  EXPECT_EQ(d.criticalError, SimDrive::Fault::kDevice);
  // A section without keys is an ordinary local hard disk.
  SimDrive plain;
  plain.exists = true;
  EXPECT_TRUE(m.drives[26] == plain);
  EXPECT_FALSE(m.drives[3].exists);
}

// An editor that saves UTF-8 may put a byte-order mark before the first line, section or not.
TEST(MachineFile, AByteOrderMarkBeforeTheFirstSectionIsNoPartOfIt) {
  ScratchFolder folder;
  // The three bytes EF BB BF are the UTF-8 mark. If they stayed on the line, it would not begin
  // with a bracket and [PC] would not be found.
  const std::string path = folder.Write("bom.pc", "\xEF\xBB\xBF[PC]\r\nDosVersion=5\r\n[C]\r\n");
  SimMachine m;
  std::string error;
  ASSERT_TRUE(platform::LoadMachineFile(path, m, error)) << error;
  EXPECT_EQ(m.dosMajor, 5);
  EXPECT_TRUE(m.drives[3].exists);
}

// The largest sizes that 64 bits hold are drives like any other; 65535 sectors per cluster is
// refused (below), 65534 and 65536 are not.
TEST(MachineFile, SizesThatSixtyFourBitsHoldAreTaken) {
  ScratchFolder folder;
  // With one byte per sector, drive C has 4294967295 * 4294967295 = 18446744065119617025 bytes,
  // just below 2^64. Two bytes per sector would pass it, as one of the refused files shows.
  const std::string path =
      folder.Write("big.pc",
                   "[PC]\n[C]\nBytesPerSector=1\n"
                   "SectorsPerCluster=4294967295\nTotalClusters=4294967295\n"
                   "[D]\nSectorsPerCluster=65534\n[E]\nSectorsPerCluster=65536\n");
  SimMachine m;
  std::string error;
  ASSERT_TRUE(platform::LoadMachineFile(path, m, error)) << error;
  EXPECT_EQ(m.drives[3].totalClusters, 4294967295u);
  EXPECT_EQ(m.drives[4].sectorsPerCluster, 65534u);
  EXPECT_EQ(m.drives[5].sectorsPerCluster, 65536u);
}

// A drive resized or remounted between surveys: each later size follows one free-space answer,
// in place of that answer's free step, and the last one stays; the step goes on from it.
TEST(MachineFile, ADriveTakesItsLaterSizesOneAfterEachFreeSpaceAnswer) {
  SimMachine machine;
  SimDrive& c = machine.Drive('C');
  c.totalClusters = 100;
  c.freeClusters = 50;
  c.freeStep = 5;
  c.resizes = {{40, 10}, {60, 60}};
  platform::SimulatedPc pc(machine);
  const uint32_t expected[][2] = {{100, 50}, {40, 10}, {60, 60}, {60, 55}, {60, 50}};
  for (const auto& size : expected) {
    platform::FreeSpaceAnswer answer;
    ASSERT_EQ(pc.FreeSpace(3, answer).status, platform::DriveCall::kOk);
    EXPECT_EQ(answer.totalClusters, size[0]);
    EXPECT_EQ(answer.availableClusters, size[1]);
  }
}

// One file that has to be refused. The text is a complete machine file, and its lines are counted
// from 1.
struct BadFile {
  const char* text;
  const char* where;  // the line and key the message must name
};

TEST(MachineFile, RefusesBadFilesNamingFileLineAndKey) {
  const BadFile cases[] = {
      {"[PC]\nDosVersion=six\n", "line 2, key DosVersion"},
      {"[PC]\nColour=1\n", "line 2, key Colour"},  // unknown key
      {"[PC]\n[C]\nTotalClusters=12x\n", "line 3, key TotalClusters"},
      {"[PC]\n[C]\nTotalClusters=4294967296\n", "line 3, key TotalClusters"},  // past 32 bits
      {"[PC]\n[C]\nAttributes=0x10000\n", "line 3, key Attributes"},
      {"[PC]\n[C]\nRemovable=yes\n", "line 3, key Removable"},
      {"[PC]\n[C]\nFiles=STACVOL.DSK\n", "line 3, key Files"},  // no size
      {"[PC]\n[C]\nFiles=TOOLONGNAME.DSK 5\n", "line 3, key Files"},
      {"[PC]\n[C]\nLabel=ABCDEFGHIJ\n", "line 3, key Label"},
      {"[PC]\n[C]\nCriticalError=sometimes\n", "line 3, key CriticalError"},
      {"[PC]\n[C]\nFreeSpace=\n", "line 3, key FreeSpace"},
      {"[PC]\n[C]\nTotalClusters=10\nFreeClusters=11\n", "line 4, key FreeClusters"},
      // DOS's answer for no such drive, never a cluster size.
      {"[PC]\n[C]\nSectorsPerCluster=65535\n", "line 3, key SectorsPerCluster"},
      {"[PC]\n[C]\nSectorsPerCluster=0xFFFF\n", "line 3, key SectorsPerCluster"},
      // Sizes past 64 bits, named at the last of the keys that made them.
      {"[PC]\n[C]\nTotalClusters=4294967295\nSectorsPerCluster=4294967295\n",
       "line 4, key SectorsPerCluster"},  // with the default 512 bytes per sector
      {"[PC]\n[C]\nSectorsPerCluster=4294967295\nTotalClusters=4294967295\nBytesPerSector=2\n"
       "[D]\n",
       "line 5, key BytesPerSector"},
      {"[PC]\n[C]\nResize=\n", "line 3, key Resize"},
      {"[PC]\n[C]\nResize=100\n", "line 3, key Resize"},            // no free count
      {"[PC]\n[C]\nResize=100 50,, 10 5\n", "line 3, key Resize"},  // an empty item
      {"[PC]\n[C]\nResize=10 11\n", "line 3, key Resize"},          // more free than total
      {"[PC]\n[C]\nResize=4294967296 0\n", "line 3, key Resize"},
      {"[PC]\n[C]\nResize=4294967295 0\nSectorsPerCluster=4294967295\n",
       "line 3, key Resize: a size of 4294967295 clusters passes 64 bits"},
      {"[PC]\n[C]\n=5\n", "line 3, no key: the key before \"=\" is empty"},
      {"[PC]\n[C]\nLabel=A\nlabel=B\n", "line 4, key label"},  // twice
      {"[PC]\n\n[CD]\n", "line 3, section [CD]"},              // no drive letter
      {"[PC]\n[C]\n[c]\n", "line 3, section [c]"},             // twice
      {"Label=A\n[PC]\n", "line 1, key Label"},                // before any section
      {"[PC]\nCurrentDrive\n", "line 2"},                      // no '='
      {"[PC]\nLastDrive=AA\n", "line 2, key LastDrive"},
      {"[PC]\n[C] D\n", "line 2, section [C]"},  // text after the name
      {"[C]\n", "no [PC] section"},
      {"", "no [PC] section"},
  };
  ScratchFolder folder;
  for (const BadFile& c : cases) {
    const std::string path = folder.Write("bad.pc", c.text);
    SimMachine m;
    std::string error;
    EXPECT_FALSE(platform::LoadMachineFile(path, m, error)) << c.text;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " gave: " << error;
  }
}

// Covers a missing path, a folder and a FIFO. The missing one must give the system's own reason
// along with the path.
TEST(MachineFile, RefusesWhatIsNoReadableFile) {
  ScratchFolder folder;
  std::string error;
  SimMachine m;
  EXPECT_FALSE(platform::LoadMachineFile(folder.File("missing.pc"), m, error));
  EXPECT_NE(error.find(folder.File("missing.pc")), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  // A folder, and a FIFO that nobody writes to: refused at once instead of blocking.
  EXPECT_FALSE(platform::LoadMachineFile(folder.Path(), m, error));
  // Opening a FIFO for reading normally waits for a writer. The loader therefore has to find out
  // the file's type without such an open, or this test would hang instead of failing.
  ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(platform::LoadMachineFile(folder.File("fifo"), m, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// The environment picks the machine and the time limit; what it cannot use is an error.
class MachineSelection : public ::testing::Test {
 protected:
  // Runs after a failed test too. Without it, a variable or a machine left behind would change
  // what later tests in this process see.
  void TearDown() override {
    ::unsetenv("OVAMETRIC_PC");
    ::unsetenv("OVAMETRIC_TIMEOUT_MS");
    platform::UsePc(std::make_unique<platform::SimulatedPc>(SimMachine{}));
  }
};

// Goes through both kinds of choice in one process: the built-in sample by its name, then a file
// by its path, which has to replace the sample.
TEST_F(MachineSelection, SampleAndMachineFilesBecomeTheCurrentPc) {
  ::setenv("OVAMETRIC_PC", "sample", 1);
  ::setenv("OVAMETRIC_TIMEOUT_MS", "150", 1);
  std::string error;
  ASSERT_TRUE(platform::SelectPcFromEnvironment(error)) << error;
  // A cast to a reference throws std::bad_cast when the current PC is of another type, so the test
  // fails here rather than reading a wrong object.
  auto& sample = dynamic_cast<platform::SimulatedPc&>(platform::CurrentPc());
  EXPECT_EQ(sample.Machine().callTimeoutMs, 150u);
  EXPECT_EQ(sample.CdAudioLengthMs(), 4'440'000u);

  ScratchFolder folder;
  ::setenv("OVAMETRIC_PC", folder.Write("one.pc", "[PC]\n[Q]\n").c_str(), 1);
  ::unsetenv("OVAMETRIC_TIMEOUT_MS");
  ASSERT_TRUE(platform::SelectPcFromEnvironment(error)) << error;
  auto& file = dynamic_cast<platform::SimulatedPc&>(platform::CurrentPc());
  // Q is the 17th letter, so its section fills drives[17].
  EXPECT_TRUE(file.Machine().drives[17].exists);
  // With the variable unset the limit is 2000 ms again; the 150 from the first choice must not
  // carry over.
  EXPECT_EQ(file.Machine().callTimeoutMs, 2000u);
}

// The time limit is judged by its number: leading zeros change nothing, however many there are.
TEST_F(MachineSelection, TheTimeLimitIsItsNumberWhateverItsLength) {
  // The accepted range is 1 to 3600000. "0003600000" has ten characters and is taken, while
  // "3600001" has seven and is refused, so a check on length would get both wrong. Zero is refused
  // however it is written.
  const struct {
    const char* timeout;
    uint32_t ms;  // 0: refused
  } cases[] = {
      {"0000001", 1}, {"00000001", 1}, {"0003600000", 3600000}, {"3600000", 3600000},
      {"3600001", 0}, {"00000000", 0}, {"0000000003600001", 0},
  };
  ::setenv("OVAMETRIC_PC", "sample", 1);
  for (const auto& c : cases) {
    ::setenv("OVAMETRIC_TIMEOUT_MS", c.timeout, 1);
    std::string error;
    const bool taken = platform::SelectPcFromEnvironment(error);
    EXPECT_EQ(taken, c.ms != 0) << c.timeout << ": " << error;
    // A refused choice leaves no new machine to look at, so the limit is read only after success.
    if (taken) {
      EXPECT_EQ(dynamic_cast<platform::SimulatedPc&>(platform::CurrentPc()).Machine().callTimeoutMs,
                c.ms)
          << c.timeout;
    }
  }
}

// The rows hold a word, zero, a negative number, a number too large for 64 bits, and a file that
// does not exist. The message must name the variable at fault, or the path when the file is the
// cause.
TEST_F(MachineSelection, BadChoicesAreErrorsThatNameTheirCause) {
  const struct {
    const char* pc;
    const char* timeout;
    const char* named;
  } cases[] = {
      {"sample", "soon", "OVAMETRIC_TIMEOUT_MS"},
      {"sample", "0", "OVAMETRIC_TIMEOUT_MS"},
      {"sample", "-5", "OVAMETRIC_TIMEOUT_MS"},
      {"sample", "99999999999999999999", "OVAMETRIC_TIMEOUT_MS"},
      {"/nonexistent/machine.pc", nullptr, "/nonexistent/machine.pc"},
  };
  for (const auto& c : cases) {
    ::setenv("OVAMETRIC_PC", c.pc, 1);
    // A null timeout means the variable is removed. Otherwise the bad limit from the row before
    // would still be set and could be reported instead of the missing file.
    if (c.timeout != nullptr) {
      ::setenv("OVAMETRIC_TIMEOUT_MS", c.timeout, 1);
    } else {
      ::unsetenv("OVAMETRIC_TIMEOUT_MS");
    }
    std::string error;
    EXPECT_FALSE(platform::SelectPcFromEnvironment(error)) << c.pc;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

}  // namespace

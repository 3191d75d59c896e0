// The DOS front end over a simulated PC: answers shaped as DOS gives them, critical errors
// routed to the handler, wildcard matching of the directory search.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/machine/current/current_pc.h"
#include "platform/machine/dos_names.h"
#include "platform/simulated/simulated_pc.h"

namespace {

using platform::SimDrive;
using platform::SimMachine;

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(DosNameMatches, FollowsTheDirectorySearchRules) {
  const WildcardCase cases[] = {
      {"*.*", "CONFIG.SYS", true},
      {"*.*", "COMMAND", true},  // no extension
      {"STACVOL.*", "STACVOL.DSK", true},
      {"STACVOL.*", "stacvol.000", true},  // without regard to case
      {"STACVOL.*", "STACVOL", true},
      {"STACVOL.*", "STACVOLX.DSK", false},
      {"DBLSPACE.*", "DBLSPACE.000", true},
      {"DBLSPACE.*", "DBLSPAC.000", false},
      {"A?C", "ABC", true},
      {"A?C", "AC", false},
      {"AB?", "AB", true},                // ? matches nothing at the end of a part
      {"*.*", "TOOLONGNAME.TXT", false},  // no 8.3 name
      {"*.*", "A.B.C", false},
  };
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(platform::DosNameMatches(c.pattern, c.name), c.matches)
        << c.pattern << " ~ " << c.name;
  }
}

class DosServices : public ::testing::Test {
 protected:
  void Use(SimMachine machine) {
    auto pc = std::make_unique<platform::SimulatedPc>(std::move(machine));
    pc_ = pc.get();
    previous_ = platform::UsePc(std::move(pc));
  }
  void TearDown() override {
    dos::SetCriticalErrorHandler(nullptr);
    platform::UsePc(std::move(previous_));
  }
  platform::SimulatedPc* pc_ = nullptr;
  std::unique_ptr<platform::Pc> previous_;
};

int lastCriticalWord = -1;
int RecordCritical(uint16_t ax) {
  lastCriticalWord = ax;
  return dos::kCriticalFail;
}

TEST_F(DosServices, FreeSpaceAnswersInTheFourRegistersOrFailsWithFFFF) {
  SimMachine machine;
  SimDrive& c = machine.Drive('C');
  c.bytesPerSector = 512;
  c.sectorsPerCluster = 4;
  c.totalClusters = 1000;
  c.freeClusters = 250;
  machine.Drive('D').freeSpaceFails = true;
  Use(machine);

  platform::FreeSpaceAnswer answer;
  EXPECT_EQ(dos::GetDiskFreeSpace(3, &answer), 4u);
  EXPECT_EQ(answer.availableClusters, 250u);
  EXPECT_EQ(answer.bytesPerSector, 512u);
  EXPECT_EQ(answer.totalClusters, 1000u);
  EXPECT_EQ(dos::GetDiskFreeSpace(4, &answer), 0xFFFFu);
  EXPECT_EQ(dos::GetDiskFreeSpace(5, &answer), 0xFFFFu);  // no drive
}

TEST_F(DosServices, CriticalErrorsReachTheHandlerAndFailTheCall) {
  SimMachine machine;
  machine.Drive('E').criticalError = SimDrive::Fault::kDisk;
  machine.Drive('F').criticalError = SimDrive::Fault::kDevice;
  machine.drives[6].totalClusters = 10;
  Use(machine);
  dos::SetCriticalErrorHandler(RecordCritical);

  platform::FindRecord record;
  lastCriticalWord = -1;
  EXPECT_EQ(dos::FindFirst("E:\\*.*", 0, &record), dos::kErrorFailOnInt24);
  EXPECT_EQ(lastCriticalWord, platform::kCriticalDiskNotReady);
  platform::FreeSpaceAnswer answer;
  EXPECT_EQ(dos::GetDiskFreeSpace(5, &answer), 0xFFFFu);

  lastCriticalWord = -1;
  EXPECT_EQ(dos::FindFirst("F:\\*.*", 0, &record), dos::kErrorFailOnInt24);
  EXPECT_EQ(lastCriticalWord & 0x8000, 0x8000);
  EXPECT_NE(dos::GetDiskFreeSpace(6, &answer), 0xFFFFu);  // a device error leaves the drive usable
}

TEST_F(DosServices, SearchesFindLabelOrFilesByAttributeMask) {
  SimMachine machine;
  SimDrive& c = machine.Drive('C');
  c.label = "ABCDEFGH.IJK";
  c.files = {{"STACVOL.DSK", 20480000, 0x07}, {"CONFIG.SYS", 310}, {"STACVOL.001", 5}};
  Use(machine);

  platform::FindRecord record;
  ASSERT_EQ(dos::FindFirst("C:\\*.*", platform::kAttrVolumeLabel, &record), 0);
  EXPECT_STREQ(record.name, "ABCDEFGH.IJK");

  // Mask 0 passes over the hidden, system volume file.
  ASSERT_EQ(dos::FindFirst("C:\\STACVOL.*", 0, &record), 0);
  EXPECT_STREQ(record.name, "STACVOL.001");
  EXPECT_EQ(dos::FindNext(&record), dos::kErrorNoMoreFiles);

  ASSERT_EQ(dos::FindFirst("C:\\STACVOL.*", 0x07, &record), 0);
  EXPECT_EQ(record.size, 20480000u);
  ASSERT_EQ(dos::FindNext(&record), 0);
  EXPECT_EQ(record.size, 5u);
  EXPECT_EQ(dos::FindNext(&record), dos::kErrorNoMoreFiles);
}

TEST_F(DosServices, ListOfListsLeadsToCdsFlagsOfEachDosVersion) {
  for (int major : {3, 6}) {
    SimMachine machine;
    machine.dosMajor = major;
    machine.lastDrive = 5;
    machine.Drive('C').cdsFlags = 0x4000;
    machine.Drive('E').cdsFlags = 0xC000;
    Use(machine);
    dos::FarPointer list;
    ASSERT_TRUE(dos::GetListOfLists(&list));
    const dos::FarPointer cds = dos::PeekFarPointer(dos::Offset(list, 0x16));
    const uint32_t entry = major > 3 ? 88 : 81;
    EXPECT_EQ(dos::PeekByte(dos::Offset(list, 0x21)), 5);
    EXPECT_EQ(dos::PeekWord(dos::Offset(cds, 2 * entry + 0x43)), 0x4000) << major;
    EXPECT_EQ(dos::PeekWord(dos::Offset(cds, 4 * entry + 0x43)), 0xC000) << major;
    EXPECT_EQ(dos::PeekWord(dos::Offset(cds, 5 * entry + 0x43)), 0) << "beyond the last entry";
  }
}

}  // namespace

namespace {

// With no scripted keys left, the key read falls back to standard input. Input that cannot be
// read (here a folder in place of standard input: EISDIR) ends the wait with -1, as the end of
// the input does, instead of trying again for ever. The read runs in a child so that a read that
// never returns fails the test instead of hanging it.
TEST(SimulatedKeyboard, UnreadableStandardInputEndsTheKeyWait) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int folder = ::open("/", O_RDONLY | O_DIRECTORY);
    if (folder < 0 || ::dup2(folder, STDIN_FILENO) < 0)
      ::_exit(2);
    platform::SimulatedPc pc{SimMachine{}};
    ::_exit(pc.ReadKey() == -1 ? 0 : 1);
  }
  int status = 0;
  pid_t done = 0;
  for (int waited = 0; waited < 1000 && done == 0; ++waited) {
    done = ::waitpid(child, &status, WNOHANG);
    if (done == 0)
      ::usleep(10000);
  }
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the key read did not return";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

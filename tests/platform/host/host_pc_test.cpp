// The host bridge through the DOS front end, on folders of this computer described by a mount
// table written for the test: sizes, root searches, labels, the DOS tables, the current drive.
#include "platform/host/host_pc.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/host/root_search.h"
#include "platform/machine/current/current_pc.h"
#include "tests/platform/scratch_folder.h"

namespace {

using platform::FindRecord;
using platform::FreeSpaceAnswer;
using platform::host::HostPc;
using platform::host::HostSettings;

class HostPcOnFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.Path();
    std::filesystem::permissions(root_, std::filesystem::perms::all);
    for (const char* dir : {"disk", "disk/SUBDIR", "ram", "net", "locked"})
      std::filesystem::create_directory(root_ + "/" + dir);
    WriteFile("disk/STACVOL.000", 20480000);
    WriteFile("disk/stacvol.dsk", 1000);
    WriteFile("disk/DBLSPACE.001", 5000);
    WriteFile("disk/CONFIG.SYS", 310);
    WriteFile("disk/a long file name.text", 77);
    std::filesystem::create_symlink("CONFIG.SYS", root_ + "/disk/LINK.SYS");
    // The folders stand for mounts of each kind; the root is this computer's.
    const std::string table =
        "28 1 254:0 / / rw - ext4 /dev/vda rw\n"
        "40 28 0:90 / " +
        root_ +
        "/disk rw - ext4 /dev/ovametric-none rw\n"
        "41 28 0:91 / " +
        root_ +
        "/ram rw - tmpfs tmpfs rw\n"
        "42 28 0:92 / " +
        root_ +
        "/net rw - nfs server:/export rw\n"
        "43 28 0:93 / " +
        root_ +
        "/missing rw - ext4 none rw\n"
        "44 28 0:94 / " +
        root_ + "/locked rw - ext4 none rw\n";
    std::ofstream(root_ + "/mountinfo") << table;
    HostSettings settings;
    settings.mountInfoPath = root_ + "/mountinfo";
    auto pc = std::make_unique<HostPc>(std::move(settings));
    pc_ = pc.get();
    previous_ = platform::UsePc(std::move(pc));
  }
  void TearDown() override {
    dos::SetCriticalErrorHandler(nullptr);
    platform::UsePc(std::move(previous_));
  }
  void WriteFile(const std::string& name, uint64_t size) {
    std::filesystem::path path = root_ + "/" + name;
    std::ofstream(path).close();
    std::filesystem::resize_file(path, size);
  }
  // Every match of a search: name and size.
  std::set<std::pair<std::string, uint64_t>> Search(const char* pattern, uint16_t attributes) {
    std::set<std::pair<std::string, uint64_t>> found;
    FindRecord record;
    for (int result = dos::FindFirst(pattern, attributes, &record); result == 0;
         result = dos::FindNext(&record)) {
      found.insert({record.name, record.size});
    }
    return found;
  }

  ScratchFolder scratch_;
  std::string root_;
  HostPc* pc_ = nullptr;
  std::unique_ptr<platform::Pc> previous_;
};

int criticalCalls = 0;
int CountCritical(uint16_t) {
  ++criticalCalls;
  return dos::kCriticalFail;
}

TEST_F(HostPcOnFolders, FreeSpaceIsWhatStatvfsSays) {
  struct statvfs stats {};
  ASSERT_EQ(::statvfs((root_ + "/disk").c_str(), &stats), 0);
  FreeSpaceAnswer answer;
  ASSERT_NE(dos::GetDiskFreeSpace(4, &answer), 0xFFFFu);
  const uint64_t cluster = uint64_t{answer.bytesPerSector} * answer.sectorsPerCluster;
  EXPECT_EQ(cluster * answer.totalClusters, uint64_t{stats.f_blocks} * stats.f_frsize);
  // Free space moves while other tests write; it is near what statvfs said a moment ago.
  const double free = double(cluster) * answer.availableClusters;
  EXPECT_NEAR(free, double(stats.f_bavail) * double(stats.f_frsize), 512.0 * 1024 * 1024);
  // A letter with no mount, and a mount whose folder is gone, answer no such drive.
  EXPECT_EQ(dos::GetDiskFreeSpace(9, &answer), 0xFFFFu);
  EXPECT_EQ(dos::GetDiskFreeSpace(7, &answer), 0xFFFFu);
}

TEST_F(HostPcOnFolders, RootSearchesMatchDosWildcardsWithoutRegardToCase) {
  using Found = std::set<std::pair<std::string, uint64_t>>;
  EXPECT_EQ(Search("D:\\STACVOL.*", 0x07),
            (Found{{"STACVOL.000", 20480000}, {"STACVOL.DSK", 1000}}));
  EXPECT_EQ(Search("d:\\dblspace.*", 0x07), (Found{{"DBLSPACE.001", 5000}}));
  // Ordinary files only: no folder, no link, no name that is not 8.3.
  EXPECT_EQ(Search("D:\\*.*", 0), (Found{{"STACVOL.000", 20480000},
                                         {"STACVOL.DSK", 1000},
                                         {"DBLSPACE.001", 5000},
                                         {"CONFIG.SYS", 310}}));
  EXPECT_EQ(Search("D:\\SUB*.*", 0x10), (Found{{"SUBDIR", 0}}));
  EXPECT_TRUE(Search("E:\\*.*", 0).empty());
  // Only the root is searched.
  EXPECT_TRUE(Search("D:\\SUBDIR\\*.*", 0x10).empty());
}

// One match of a search: name, attribute, size, DOS date and time.
using Match = std::tuple<std::string, int, uint64_t, int, int>;

Match MatchOf(const FindRecord& record) {
  return {record.name, record.attribute, record.size, record.date, record.time};
}

// Every match of a search through the DOS calls, in the order found.
std::vector<Match> Matches(const std::string& pattern, uint16_t attributes) {
  std::vector<Match> found;
  FindRecord record;
  for (int result = dos::FindFirst(pattern.c_str(), attributes, &record); result == 0;
       result = dos::FindNext(&record)) {
    found.push_back(MatchOf(record));
  }
  return found;
}

// Every match of the same search made on the directory itself, one entry after the other.
std::vector<Match> DirectoryMatches(const std::string& root, const char* name,
                                    uint16_t attributes) {
  std::vector<Match> found;
  auto search = std::make_unique<platform::host::RootSearch>();
  if (platform::host::BeginRootSearch(root.c_str(), {}, name, attributes, *search) != 0)
    return found;
  FindRecord record;
  int64_t modified = 0;
  while (platform::host::NextRootMatch(*search, record, modified) == 0) {
    platform::host::SetDosDateAndTime(modified, record);
    found.push_back(MatchOf(record));
  }
  platform::host::EndRootSearch(*search);
  return found;
}

// The searches of a survey pass are answered from one listing of the root, taken when the pass
// first asks about the drive; whatever the pattern and the attribute mask, they find what the
// directory holds, in its own order, as a search of the directory itself finds it. A root with
// more names than a listing holds (E:) is searched in the directory itself.
TEST_F(HostPcOnFolders, SearchesFindWhatTheDirectoryHoldsInItsOrder) {
  WriteFile("disk/READONLY.TXT", 12);
  std::filesystem::permissions(root_ + "/disk/READONLY.TXT", std::filesystem::perms::owner_read);
  std::filesystem::create_directory(root_ + "/disk/FOLDER.EXT");
  ASSERT_EQ(::mkfifo((root_ + "/disk/PIPE.P").c_str(), 0600), 0);
  for (int i = 0; i < 300; ++i) WriteFile("ram/F" + std::to_string(1000 + i) + ".DAT", i);
  WriteFile("ram/STACVOL.RAM", 4096);
  const char* const patterns[] = {"*.*",    "STACVOL.*",  "dblspace.*", "*",       "????????.???",
                                  "F11*.*", "READONLY.*", "NOPE.*",     "FOLDER.*"};
  const uint16_t masks[] = {0x00, 0x01, 0x07, 0x10, 0x17};
  for (const auto& [letter, folder] : {std::pair{'D', "disk"}, std::pair{'E', "ram"}}) {
    for (const char* pattern : patterns) {
      for (const uint16_t mask : masks) {
        SCOPED_TRACE(std::string(1, letter) + ":\\" + pattern + " mask " + std::to_string(mask));
        const std::vector<Match> expected = DirectoryMatches(root_ + "/" + folder, pattern, mask);
        EXPECT_EQ(Matches(std::string(1, letter) + ":\\" + pattern, mask), expected);
      }
    }
  }
  // The table found something of every kind.
  EXPECT_EQ(Matches("D:\\READONLY.*", 0x01).size(), 1u);
  EXPECT_EQ(Matches("D:\\FOLDER.*", 0x10).size(), 1u);
  EXPECT_EQ(Matches("E:\\*.*", 0).size(), 301u);
}

// A question asked again is answered from what the root holds now, and a search goes on from
// where it was while other drives are asked about in between.
TEST_F(HostPcOnFolders, ASearchAskedAgainSeesTheRootAsItIsNow) {
  FindRecord record;
  EXPECT_EQ(dos::FindFirst("D:\\NEW*.*", 0x07, &record), dos::kErrorNoMoreFiles);
  WriteFile("disk/NEW.TXT", 10);
  const std::vector<Match> found = Matches("D:\\NEW*.*", 0x07);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(std::get<0>(found[0]), "NEW.TXT");
  EXPECT_EQ(std::get<2>(found[0]), 10u);
  std::filesystem::remove(root_ + "/disk/NEW.TXT");
  EXPECT_TRUE(Matches("D:\\NEW*.*", 0x07).empty());

  ASSERT_EQ(dos::FindFirst("D:\\STACVOL.*", 0x07, &record), 0);
  std::set<std::string> names{record.name};
  FreeSpaceAnswer answer;
  dos::GetDiskFreeSpace(5, &answer);
  FindRecord other;
  dos::FindFirst("E:\\*.*", 0, &other);
  dos::FindFirst("F:\\*.*", 0, &other);
  ASSERT_EQ(dos::FindNext(&record), 0);
  names.insert(record.name);
  EXPECT_EQ(dos::FindNext(&record), dos::kErrorNoMoreFiles);
  EXPECT_EQ(names, (std::set<std::string>{"STACVOL.000", "STACVOL.DSK"}));
}

TEST_F(HostPcOnFolders, FoundFilesCarryTheirDosDateAndTime) {
  std::tm written{};
  written.tm_year = 2024 - 1900;
  written.tm_mon = 2;
  written.tm_mday = 15;
  written.tm_hour = 10;
  written.tm_min = 20;
  written.tm_sec = 31;
  written.tm_isdst = -1;
  const time_t when = std::mktime(&written);
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (root_ + "/disk/CONFIG.SYS").c_str(), times, 0), 0);
  FindRecord record;
  ASSERT_EQ(dos::FindFirst("D:\\CONFIG.SYS", 0, &record), 0);
  EXPECT_EQ(record.date, ((2024 - 1980) << 9) | (3 << 5) | 15);
  EXPECT_EQ(record.time, (10 << 11) | (20 << 5) | 15);  // two-second steps
}

TEST_F(HostPcOnFolders, SearchesThatFindNothingAreNoCriticalErrors) {
  criticalCalls = 0;
  dos::SetCriticalErrorHandler(CountCritical);
  FindRecord record;
  EXPECT_EQ(dos::FindFirst("D:\\NOTHERE.*", 0x07, &record), dos::kErrorNoMoreFiles);
  EXPECT_EQ(dos::FindFirst("G:\\*.*", 0, &record), dos::kErrorNoMoreFiles);     // folder gone
  EXPECT_EQ(dos::FindFirst("D:\\*.*", 0x08, &record), dos::kErrorNoMoreFiles);  // no label
  EXPECT_EQ(dos::FindFirst("Q:\\*.*", 0, &record), dos::kErrorNoMoreFiles);     // no drive
  EXPECT_EQ(criticalCalls, 0);
}

TEST_F(HostPcOnFolders, AnUnreadableRootGivesNoFilesButIsStillMeasured) {
  std::filesystem::permissions(root_ + "/locked", std::filesystem::perms::none);
  // Root reads every folder; the check runs as an unprivileged user.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
      ::_exit(::getuid() == 0 ? 3 : 0);  // cannot drop privileges: nothing to check
    criticalCalls = 0;
    dos::SetCriticalErrorHandler(CountCritical);
    FindRecord record;
    const bool noFiles = dos::FindFirst("H:\\*.*", 0, &record) == dos::kErrorNoMoreFiles;
    const bool noLabel = dos::FindFirst("H:\\*.*", 0x08, &record) == dos::kErrorNoMoreFiles;
    FreeSpaceAnswer answer;
    const bool measured = dos::GetDiskFreeSpace(8, &answer) != 0xFFFF && answer.totalClusters > 0;
    ::_exit(noFiles && noLabel && measured && criticalCalls == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3)
    GTEST_SKIP() << "cannot switch to an unprivileged user here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(HostPcOnFolders, EachKindAnswersTheCallsOfBothEditions) {
  uint16_t attributes = 0;
  ASSERT_TRUE(dos::IoctlBlockDeviceRemote(4, &attributes));
  EXPECT_EQ(attributes, 0x0842);  // local disk
  ASSERT_TRUE(dos::IoctlBlockDeviceRemote(5, &attributes));
  EXPECT_EQ(attributes, 0x0800);  // RAM disk
  ASSERT_TRUE(dos::IoctlBlockDeviceRemote(6, &attributes));
  EXPECT_EQ(attributes & 0x0800, 0);  // remote
  EXPECT_FALSE(dos::IoctlBlockDeviceRemote(1, &attributes));
  EXPECT_FALSE(dos::IoctlBlockDeviceRemote(10, &attributes));

  uint8_t block[40] = {};
  ASSERT_TRUE(dos::GetDeviceParameters(4, block));
  EXPECT_EQ(block[2] | (block[3] << 8), 0x0001);
  EXPECT_FALSE(dos::GetDeviceParameters(5, block));  // a RAM disk answers no generic IOCTL

  platform::FarPointer list;
  ASSERT_TRUE(dos::GetListOfLists(&list));
  const platform::FarPointer cds = dos::PeekFarPointer(dos::Offset(list, 0x16));
  const uint32_t entry = dos::MajorVersion() > 3 ? 88 : 81;
  auto flags = [&](int d) { return dos::PeekWord(dos::Offset(cds, (d - 1) * entry + 0x43)); };
  EXPECT_EQ(flags(3), 0x4000);
  EXPECT_EQ(flags(4), 0x4000);
  EXPECT_EQ(flags(6), 0xC000);
  EXPECT_EQ(flags(10), 0);
  EXPECT_EQ(flags(26), 0);

  uint16_t ax = 0;
  uint16_t bx = 0;
  dos::CdromDriveCheck(3, &ax, &bx);
  EXPECT_EQ(bx, 0xADAD);
  EXPECT_EQ(ax, 0);
  EXPECT_EQ(pc_->DriveType(5), platform::kDriveRemote);  // F:
  EXPECT_EQ(pc_->DriveType(3), platform::kDriveFixed);   // D:
  EXPECT_EQ(pc_->DriveType(9), platform::kDriveUnknown);
}

TEST_F(HostPcOnFolders, TheCurrentDriveHoldsTheWorkingDirectory) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(root_ + "/disk/SUBDIR");
  EXPECT_EQ(dos::GetCurrentDrive(), 3);  // D:
  std::filesystem::current_path(root_ + "/ram");
  EXPECT_EQ(dos::GetCurrentDrive(), 4);  // E:
  std::filesystem::current_path(root_);
  EXPECT_EQ(dos::GetCurrentDrive(), 2);  // C:, the root file system
  std::filesystem::current_path(before);
}

TEST_F(HostPcOnFolders, OneWorkerServesEveryMountThatAnswers) {
  FreeSpaceAnswer answer;
  for (int round = 0; round < 3; ++round) {
    for (int d = 3; d <= 8; ++d) dos::GetDiskFreeSpace(static_cast<uint8_t>(d), &answer);
  }
  EXPECT_EQ(pc_->Workers().WorkerCount(), 1);
}

TEST(HostSettingsFromEnvironment, TimeLimitAndPins) {
  ScratchFolder config;
  std::filesystem::create_directories(config.Path() + "/ovametric");
  config.Write("ovametric/drives.ini", "[Drives]\nE=/media/usb\n");
  ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  ::setenv("OVAMETRIC_TIMEOUT_MS", "150", 1);
  HostSettings settings;
  std::string error;
  EXPECT_TRUE(platform::host::LoadHostSettings(settings, error)) << error;
  EXPECT_EQ(settings.timeoutMs, 150u);
  EXPECT_EQ(settings.pins.path[5], "/media/usb");

  ::setenv("OVAMETRIC_TIMEOUT_MS", "soon", 1);
  EXPECT_FALSE(platform::host::LoadHostSettings(settings, error));
  EXPECT_NE(error.find("OVAMETRIC_TIMEOUT_MS"), std::string::npos);
  ::unsetenv("OVAMETRIC_TIMEOUT_MS");

  config.Write("ovametric/drives.ini", "[Drives]\nEE=/x\n");
  EXPECT_FALSE(platform::host::LoadHostSettings(settings, error));
  EXPECT_NE(error.find("drives.ini, line 2"), std::string::npos) << error;
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace

namespace {

// Off a terminal the BIOS side writes nothing: the cursor is a pair of numbers and the text
// screen a buffer that gives back what was put into it.
TEST_F(HostPcOnFolders, OffATerminalTheScreenIsABufferAndNothingIsWritten) {
  if (::isatty(STDOUT_FILENO) == 1)
    GTEST_SKIP() << "standard output is a terminal";
  testing::internal::CaptureStdout();
  bios::SetCursorPosition(7, 12);
  uint8_t row = 0;
  uint8_t column = 0;
  bios::GetCursorPosition(&row, &column);
  uint8_t saved[4000];
  bios::ReadTextScreen(bios::kColourTextSegment, saved, sizeof saved);
  uint8_t changed[4000];
  std::fill(std::begin(changed), std::end(changed), uint8_t{'x'});
  bios::WriteTextScreen(bios::kColourTextSegment, changed, sizeof changed);
  uint8_t back[4000];
  bios::ReadTextScreen(bios::kColourTextSegment, back, sizeof back);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(row, 7);
  EXPECT_EQ(column, 12);
  EXPECT_EQ(saved[0], ' ');
  EXPECT_EQ(saved[1], 0x07);
  EXPECT_EQ(back[0], 'x');
  EXPECT_EQ(bios::EquipmentList() & 0x30, 0x20);  // a colour screen at B800h
  // Off a terminal too this computer can show a graphics screen (headless, in a window); the
  // chosen display, not the machine, says whether there is one.
  EXPECT_TRUE(pc_->GraphicsAvailable());
}

TEST_F(HostPcOnFolders, KeysComeFromStandardInputUntilItEnds) {
  int keys[2];
  ASSERT_EQ(::pipe(keys), 0);
  ASSERT_EQ(::write(keys[1], "k", 1), 1);
  ::close(keys[1]);
  const int savedInput = ::dup(STDIN_FILENO);
  ::dup2(keys[0], STDIN_FILENO);
  ::close(keys[0]);
  const int first = dos::ReadKeyNoEcho();
  const int second = dos::ReadKeyNoEcho();
  ::dup2(savedInput, STDIN_FILENO);
  ::close(savedInput);
  EXPECT_EQ(first, 'k');
  EXPECT_EQ(second, -1);
}

}  // namespace

// Private profile files: what Windows answers when reading, and writes that change one key or
// section and keep every other byte of the file.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/machine/current/current_pc.h"
#include "platform/simulated/simulated_pc.h"
#include "tests/platform/scratch_folder.h"

namespace {

using namespace std::string_literals;

// A machine whose Windows directory is a fresh folder, so that KOVA.INI lands there.
class ProfileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SimMachine machine;
    machine.windowsDir = folder_.Path();
    previous_ = platform::UsePc(std::make_unique<platform::SimulatedPc>(machine));
  }
  void TearDown() override { platform::UsePc(std::move(previous_)); }

  ScratchFolder folder_;
  std::unique_ptr<platform::Pc> previous_;
};

constexpr const char* kSettings =
    "; Ovametric\r\n"
    "[KOVA]\r\n"
    "ChartDisplay = 1 \r\n"
    "UpdateRate=120\r\n"
    "SkipDrive=\r\n"
    "  freec  =  12345678  \r\n"
    "not a key\r\n"
    "[Other]\r\n"
    "Key=other\r\n"
    "[kova]\r\n"
    "UpdateRate=5\r\n";

TEST_F(ProfileFiles, ReadsValuesOrDefaultsCutToTheBuffer) {
  folder_.Write("KOVA.INI", kSettings);
  const struct {
    const char* section;
    const char* key;
    const char* defaultValue;
    int size;
    const char* file;
    const char* text;
    int count;
  } cases[] = {
      {"KOVA", "ChartDisplay", "0", 2, "KOVA.INI", "1", 1},  // blanks around the value go
      {"kova", "updaterate", "10", 3, "KOVA.INI", "12", 2},  // case; cut to size - 1
      {"KOVA", "UpdateRate", "10", 1, "KOVA.INI", "", 0},
      {"KOVA", "SkipDrive", "x", 80, "KOVA.INI", "", 0},  // an empty value is a value
      {"KOVA", "FreeC", "0", 6, "KOVA.INI", "12345", 5},
      {"KOVA", "FreeD", "0", 6, "KOVA.INI", "0", 1},
      {"KOVA", "FreeD", nullptr, 6, "KOVA.INI", "", 0},
      {"KOVA", "not a key", "-", 6, "KOVA.INI", "-", 1},
      {" Other ", "KEY", "", 80, "KOVA.INI", "other", 5},
      {"None", "Key", "default", 4, "KOVA.INI", "def", 3},  // the default is cut too
      {"KOVA", "UpdateRate", "10", 3, "NOFILE.INI", "10", 2},
      {"KOVA", "UpdateRate", "10", 3, "..", "10", 2},  // no file at all, not the parent folder
  };
  for (const auto& c : cases) {
    char buffer[100];
    std::memset(buffer, 'X', sizeof buffer);
    const int count =
        GetPrivateProfileString(c.section, c.key, c.defaultValue, buffer, c.size, c.file);
    EXPECT_EQ(count, c.count) << c.section << "/" << c.key;
    EXPECT_STREQ(buffer, c.text) << c.section << "/" << c.key;
    EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer: " << c.section << "/" << c.key;
  }
  char untouched[4] = "abc";
  EXPECT_EQ(GetPrivateProfileString("KOVA", "UpdateRate", "10", untouched, 0, "KOVA.INI"), 0);
  EXPECT_STREQ(untouched, "abc");
}

TEST_F(ProfileFiles, ListsSectionsAndKeys) {
  folder_.Write("KOVA.INI", kSettings);
  const struct {
    const char* section;
    int size;
    const char* file;
    std::string list;  // what the buffer holds, up to and with the closing zero
    int count;
  } cases[] = {
      {nullptr, 64, "KOVA.INI", "KOVA\0Other\0\0"s, 11},
      {nullptr, 8, "KOVA.INI", "KOVA\0O\0\0"s, 6},  // too small: the last name cut, size - 2
      {nullptr, 64, "NOFILE.INI", "\0"s, 0},
      {"kova", 64, "KOVA.INI", "ChartDisplay\0UpdateRate\0SkipDrive\0freec\0\0"s, 40},
      {"KOVA", 14, "KOVA.INI", "ChartDisplay\0\0"s, 12},
      {"None", 64, "KOVA.INI", "\0"s, 0},
  };
  for (const auto& c : cases) {
    char buffer[100];
    std::memset(buffer, 'X', sizeof buffer);
    const int count =
        GetPrivateProfileString(c.section, nullptr, "default", buffer, c.size, c.file);
    EXPECT_EQ(count, c.count) << (c.section ? c.section : "(sections)") << " in " << c.size;
    EXPECT_EQ(std::string(buffer, c.list.size()), c.list)
        << (c.section ? c.section : "(sections)") << " in " << c.size;
  }
}

TEST_F(ProfileFiles, ReadsIntegersTheWayWindowsDoes) {
  folder_.Write("N.INI", "[N]\nPlain=120\nBlanks=  7x\nText=abc\nNegative=-5\nEmpty=\n");
  EXPECT_EQ(GetPrivateProfileInt("N", "Plain", 42, "N.INI"), 120u);
  EXPECT_EQ(GetPrivateProfileInt("N", "Blanks", 42, "N.INI"), 7u);
  EXPECT_EQ(GetPrivateProfileInt("N", "Text", 42, "N.INI"), 0u);
  EXPECT_EQ(GetPrivateProfileInt("N", "Negative", 42, "N.INI"), static_cast<UINT>(-5));
  EXPECT_EQ(GetPrivateProfileInt("N", "Empty", 42, "N.INI"), 42u);
  EXPECT_EQ(GetPrivateProfileInt("N", "Missing", 42, "N.INI"), 42u);
}

TEST_F(ProfileFiles, WritesChangeOneThingAndKeepEveryOtherByte) {
  const std::string path = folder_.Write("KOVA.INI",
                                         "; Ovametric settings\r\n"
                                         "\r\n"
                                         "[KOVA]\r\n"
                                         "ChartDisplay = 0\r\n"
                                         "; limits follow\r\n"
                                         "FreeC=10\r\n"
                                         "\r\n"
                                         "[Other]\r\n"
                                         "Keep=this   \r\n");
  ::chmod(path.c_str(), 0640);
  const struct {
    const char* section;
    const char* key;
    const char* value;
    const char* file;  // the whole file afterwards
  } steps[] = {
      {"kova", "chartdisplay", "1",  // replaced in place, the key's spelling kept
       "; Ovametric settings\r\n\r\n[KOVA]\r\nChartDisplay = 1\r\n; limits follow\r\nFreeC=10\r\n"
       "\r\n[Other]\r\nKeep=this   \r\n"},
      {"KOVA", "PercC", "5",  // a new key after the last one, before the blank line
       "; Ovametric settings\r\n\r\n[KOVA]\r\nChartDisplay = 1\r\n; limits follow\r\nFreeC=10\r\n"
       "PercC=5\r\n\r\n[Other]\r\nKeep=this   \r\n"},
      {"KOVA", "SkipDrive", "",  // an empty value is written, not removed
       "; Ovametric settings\r\n\r\n[KOVA]\r\nChartDisplay = 1\r\n; limits follow\r\nFreeC=10\r\n"
       "PercC=5\r\nSkipDrive=\r\n\r\n[Other]\r\nKeep=this   \r\n"},
      {"New", "Key", "v",  // a new section at the end, with the file's line endings
       "; Ovametric settings\r\n\r\n[KOVA]\r\nChartDisplay = 1\r\n; limits follow\r\nFreeC=10\r\n"
       "PercC=5\r\nSkipDrive=\r\n\r\n[Other]\r\nKeep=this   \r\n\r\n[New]\r\nKey=v\r\n"},
      {"KOVA", "FREEC", nullptr,  // a null value removes the key
       "; Ovametric settings\r\n\r\n[KOVA]\r\nChartDisplay = 1\r\n; limits follow\r\n"
       "PercC=5\r\nSkipDrive=\r\n\r\n[Other]\r\nKeep=this   \r\n\r\n[New]\r\nKey=v\r\n"},
      {"other", nullptr, nullptr,  // a null key removes the section
       "; Ovametric settings\r\n\r\n[KOVA]\r\nChartDisplay = 1\r\n; limits follow\r\n"
       "PercC=5\r\nSkipDrive=\r\n\r\n[New]\r\nKey=v\r\n"},
      {"KOVA", "Gone", nullptr,  // removing what is not there changes nothing
       "; Ovametric settings\r\n\r\n[KOVA]\r\nChartDisplay = 1\r\n; limits follow\r\n"
       "PercC=5\r\nSkipDrive=\r\n\r\n[New]\r\nKey=v\r\n"},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(WritePrivateProfileString(step.section, step.key, step.value, "KOVA.INI"), TRUE);
    EXPECT_EQ(folder_.Read("KOVA.INI"), step.file)
        << step.section << "/" << (step.key ? step.key : "");
  }
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1)
      << "a temporary file was left behind";
}

TEST_F(ProfileFiles, CreatesFilesAndKeepsAMissingLastLineEnding) {
  EXPECT_EQ(WritePrivateProfileString("KOVA", "OnTop", "1", "KOVA.INI"), TRUE);
  EXPECT_EQ(folder_.Read("KOVA.INI"), "[KOVA]\nOnTop=1\n");
  folder_.Write("END.INI", "[A]\nx=1");
  EXPECT_EQ(WritePrivateProfileString("A", "y", "2", "END.INI"), TRUE);
  EXPECT_EQ(folder_.Read("END.INI"), "[A]\nx=1\ny=2");
  // A last line that ends in a lone CR has no line ending either: the new key gets a line of
  // its own and reads back.
  folder_.Write("CR.INI", "[A]\r\nx=1\r");
  EXPECT_EQ(WritePrivateProfileString("A", "y", "2", "CR.INI"), TRUE);
  EXPECT_EQ(folder_.Read("CR.INI"), "[A]\r\nx=1\r\r\ny=2");
  char value[8] = "";
  GetPrivateProfileString("A", "y", "", value, sizeof value, "CR.INI");
  EXPECT_STREQ(value, "2");
  // A name without a directory is found without regard to case, as DOS finds files.
  folder_.Write("lower.ini", "[A]\nx=1\n");
  EXPECT_EQ(WritePrivateProfileString("A", "x", "3", "LOWER.INI"), TRUE);
  EXPECT_EQ(folder_.Read("lower.ini"), "[A]\nx=3\n");
}

TEST_F(ProfileFiles, RefusesWritesThatWouldBreakTheFileOrCannotBeMade) {
  const std::string text = "[KOVA]\nOnTop=0\n";
  const std::string path = folder_.Write("KOVA.INI", text);
  // Names and values that would read back as other keys or sections.
  EXPECT_EQ(WritePrivateProfileString("KOVA", "OnTop", "1\n[Evil]\nx=1", "KOVA.INI"), FALSE);
  EXPECT_EQ(WritePrivateProfileString("KOVA", "a=b", "1", "KOVA.INI"), FALSE);
  EXPECT_EQ(WritePrivateProfileString("KO]VA", "OnTop", "1", "KOVA.INI"), FALSE);
  EXPECT_EQ(WritePrivateProfileString(nullptr, "OnTop", "1", "KOVA.INI"), FALSE);
  EXPECT_EQ(WritePrivateProfileString("KOVA", "OnTop", "1", ".."), FALSE);
  // A read-only file stays whole, even for root.
  ::chmod(path.c_str(), 0444);
  EXPECT_EQ(WritePrivateProfileString("KOVA", "OnTop", "1", "KOVA.INI"), FALSE);
  EXPECT_EQ(WritePrivateProfileString("KOVA", nullptr, nullptr, "KOVA.INI"), FALSE);
  EXPECT_EQ(folder_.Read("KOVA.INI"), text);
  // A folder that cannot take a new file leaves the old one whole.
  ::chmod(path.c_str(), 0644);
  EXPECT_EQ(WritePrivateProfileString("A", "x", "1", (folder_.Path() + "/no/such/X.INI").c_str()),
            FALSE);
  if (::geteuid() != 0) {  // root writes into any folder
    ::chmod(folder_.Path().c_str(), 0555);
    EXPECT_EQ(WritePrivateProfileString("KOVA", "OnTop", "1", "KOVA.INI"), FALSE);
    ::chmod(folder_.Path().c_str(), 0755);
  }
  EXPECT_EQ(folder_.Read("KOVA.INI"), text);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

// KOVA.INI is replaced by renaming a new file over it: a name that is no regular file (or a link
// to one) is left as it is and the write fails, instead of a node being replaced by a file.
TEST_F(ProfileFiles, NeverReplacesWhatIsNotARegularFile) {
  const std::string path = folder_.File("KOVA.INI");
  const std::string fifo = folder_.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::function<void()> make;
    mode_t type;
  } cases[] = {
      {"a FIFO", [&] { ::mkfifo(path.c_str(), 0600); }, S_IFIFO},
      {"a folder", [&] { std::filesystem::create_directory(path); }, S_IFDIR},
      {"a socket",
       [&] {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
         ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
         ::close(fd);
       },
       S_IFSOCK},
      {"a link to a FIFO", [&] { std::filesystem::create_symlink(fifo, path); }, S_IFLNK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(path);
    c.make();
    EXPECT_EQ(WritePrivateProfileString("KOVA", "OnTop", "1", "KOVA.INI"), FALSE);
    struct stat node {};
    ASSERT_EQ(::lstat(path.c_str(), &node), 0);
    EXPECT_EQ(node.st_mode & S_IFMT, c.type);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 2)
        << "no temporary file is left";
  }
  struct stat node {};
  ASSERT_EQ(::lstat(fifo.c_str(), &node), 0);
  EXPECT_TRUE(S_ISFIFO(node.st_mode));
}

// A KOVA.INI that is a link: the user's own is followed (the file it names is written, the link
// stays); one that another user made is not, so that a link planted in a shared folder cannot
// make a save write into a private file of the user.
TEST_F(ProfileFiles, FollowsOnlyTheUsersOwnLinks) {
  const std::string path = folder_.File("KOVA.INI");
  const std::string notes = folder_.Write("notes.txt", "private\n");
  ::chmod(notes.c_str(), 0600);
  std::filesystem::create_symlink(notes, path);
  EXPECT_EQ(WritePrivateProfileString("KOVA", "OnTop", "1", "KOVA.INI"), TRUE);
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(folder_.Read("notes.txt"), "private\n\n[KOVA]\nOnTop=1\n");
  struct stat info {};
  ASSERT_EQ(::stat(notes.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the file keeps its mode";

  if (::geteuid() != 0)
    GTEST_SKIP() << "giving the link to another user needs root";
  folder_.Write("notes.txt", "private\n");
  ASSERT_EQ(::lchown(path.c_str(), 4242, 4242), 0);
  EXPECT_EQ(WritePrivateProfileString("KOVA", "OnTop", "1", "KOVA.INI"), FALSE);
  EXPECT_EQ(WritePrivateProfileString("KOVA", nullptr, nullptr, "KOVA.INI"), FALSE);
  EXPECT_EQ(folder_.Read("notes.txt"), "private\n");
  EXPECT_TRUE(std::filesystem::is_symlink(path));
}

TEST(ProfilePaths, WithoutAWindowsDirectoryFilesLiveInTheConfigurationFolder) {
  ScratchFolder home;
  ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
  auto previous = platform::UsePc(std::make_unique<platform::SimulatedPc>(platform::SimMachine{}));
  EXPECT_EQ(platform::WindowsDirectoryPath(), home.Path() + "/ovametric");
  EXPECT_EQ(platform::ProfileFilePath("KOVA.INI"), home.Path() + "/ovametric/KOVA.INI");
  EXPECT_EQ(platform::ProfileFilePath("/etc/x.ini"), "/etc/x.ini");
  EXPECT_EQ(platform::ProfileFilePath(".."), "");
  EXPECT_EQ(WritePrivateProfileString("KOVA", "OnTop", "1", "KOVA.INI"), TRUE);  // makes the folder
  EXPECT_EQ(home.Read("ovametric/KOVA.INI"), "[KOVA]\nOnTop=1\n");
  platform::UsePc(std::move(previous));
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace

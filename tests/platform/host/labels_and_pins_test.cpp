// Volume labels in DOS form, udev's label links, drives.ini and CD tables of contents.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/host/cd_audio.h"
#include "platform/host/drive_pins.h"
#include "platform/host/volume_label.h"

namespace {

using namespace platform::host;

TEST(VolumeLabel, IsGivenAsDosGivesALabel) {
  // The case with é shows that the form works byte by byte: the letter is two bytes in UTF-8 and
  // becomes two underscores. For "Photos 2024 Summer" the first eleven characters are "Photos
  // 2024", split after eight into "PHOTOS 2" and "024", so a space inside the name survives while
  // trailing ones go.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"DATA", "DATA"},
      {"backup", "BACKUP"},
      {"ABCDEFGH", "ABCDEFGH"},                // eight characters: no dot
      {"ABCDEFGHIJK", "ABCDEFGH.IJK"},         // longer: written as an 8.3 name
      {"Photos 2024 Summer", "PHOTOS 2.024"},  // cut to eleven
      {"a.b:c*d", "A_B_C_D"},                  // characters DOS does not allow
      {"caf\xc3\xa9", "CAF__"},                // nor anything outside ASCII
      {"TRAILING   ", "TRAILING"},
  };
  for (const auto& [label, form] : cases) EXPECT_EQ(DosLabelForm(label), form) << label;
}

TEST(VolumeLabel, UdevEscapesAreUndone) {
  EXPECT_EQ(UnescapeUdevName("MY\\x20DISK"), "MY DISK");
  EXPECT_EQ(UnescapeUdevName("A\\x2fB"), "A/B");
  // An escape needs two hex digits after \x; with one, the text stays as it is.
  EXPECT_EQ(UnescapeUdevName("PLAIN\\x2"), "PLAIN\\x2");
}

TEST(VolumeLabel, LinksAreMatchedToTheMountsDevice) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ovametric-labels-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The links point at /dev/null and /dev/zero; only their real paths matter here.
  std::filesystem::create_symlink("/dev/null", dir / "MY\\x20DISK");
  std::filesystem::create_symlink("/dev/zero", dir / "OTHER");
  LabelLinks links(dir.string());
  MountEntry entry;
  entry.source = "/dev/null";
  EXPECT_EQ(links.LabelOf(entry), "MY DISK");
  entry.source = "/dev/full";
  EXPECT_EQ(links.LabelOf(entry), "");
  entry.source = "tmpfs";
  EXPECT_EQ(links.LabelOf(entry), "");
  std::filesystem::remove_all(dir);
}

// The folder is read at the first question and not again until the links are forgotten (the
// mount table read again): every drive of a pass is answered from the one reading.
TEST(VolumeLabel, LinksAreReadOnceUntilForgotten) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ovametric-links-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::create_symlink("/dev/null", dir / "FIRST");
  LabelLinks links(dir.string());
  MountEntry null;
  null.source = "/dev/null";
  MountEntry zero;
  zero.source = "/dev/zero";
  EXPECT_EQ(links.LabelOf(null), "FIRST");
  std::filesystem::create_symlink("/dev/zero", dir / "SECOND");
  EXPECT_EQ(links.LabelOf(zero), "") << "the folder was read again for the second drive";
  links.Forget();
  EXPECT_EQ(links.LabelOf(zero), "SECOND");
  EXPECT_EQ(links.LabelOf(null), "FIRST");
  std::filesystem::remove_all(dir);
}

TEST(DrivePinsFile, PinsLettersToAbsolutePaths) {
  DrivePins pins;
  std::string error;
  ASSERT_TRUE(
      ParseDrivePins("; my drives\n[Other]\nX=whatever\n[drives]\ne = /media/usb/\n"
                     "Z=/mnt//data   ; the data disk\n",
                     "drives.ini", pins, error))
      << error;
  // Letters count from A = 1, so E is 5 and Z is 26. The section name and the key match in either
  // case, and the path loses doubled and trailing slashes.
  EXPECT_EQ(pins.path[5], "/media/usb");
  EXPECT_EQ(pins.path[26], "/mnt/data");
  // X is letter 24; its line stands under [Other], which pins nothing.
  EXPECT_FALSE(pins.Pinned(24));
}

TEST(DrivePinsFile, RefusesBadLinesNamingFileAndLine) {
  using namespace std::string_literals;
  // The s suffix keeps the text after a zero byte, where a plain C string would end. Such a byte
  // is refused even in a section whose keys are otherwise ignored, and blank lines count towards
  // the line number.
  const std::pair<std::string, const char*> cases[] = {
      {"[Drives]\nEE=/a\n", "drives.ini, line 2: the key \"EE\" is not a drive letter"},
      {"[Drives]\nE=/media/usb\0/x\n"s, "drives.ini, line 2: the line holds a zero byte"},
      {"[Other]\nX=\0\n"s, "drives.ini, line 2: the line holds a zero byte"},
      {"[Drives]\n\nE=relative\n", "drives.ini, line 3: the path of E: must be absolute"},
      {"[Drives]\nE=/a\ne=/b\n", "drives.ini, line 3: E: is pinned twice"},
      {"[Drives]\nE=/a\nF=/a/\n", "drives.ini, line 3: /a is pinned to two letters"},
      {"[Drives]\njust words\n", "drives.ini, line 2: expected LETTER=PATH"},
      {"[Drives\n", "drives.ini, line 1: a section name must end with ]"},
  };
  for (const auto& [text, message] : cases) {
    DrivePins pins;
    std::string error;
    EXPECT_FALSE(ParseDrivePins(text, "drives.ini", pins, error)) << text;
    EXPECT_EQ(error, message);
  }
}

TEST(CdAudio, PlayingTimeOfTheAudioTracks) {
  // 75 frames a second: a 74-minute disc has 333,000 frames.
  EXPECT_EQ(AudioLengthMs({{0, true}}, 333000), 4440000u);
  // The second track starts where the first ends, so 150,000 + 183,000 frames give the same 4,440
  // seconds.
  EXPECT_EQ(AudioLengthMs({{0, true}, {150000, true}}, 333000), 4440000u);
  // A mixed disc: the data track does not count.
  EXPECT_EQ(AudioLengthMs({{0, false}, {75000, true}}, 150000), 1000000u);
  EXPECT_EQ(AudioLengthMs({{0, false}}, 300000), 0u);
  EXPECT_EQ(AudioLengthMs({}, 0), 0u);
}

}  // namespace

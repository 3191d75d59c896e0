// drives.ini is optional: one that cannot be read is named on standard error and both editions
// go on without pins. Pins that would take "/" away from C: or put a drive on a letter no survey
// looks at are left out, with a word each.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/host/host_pc.h"
#include "tests/platform/scratch_folder.h"
#include "tests/support/run_program.h"

namespace {

const std::string kBuild = OVAMETRIC_BINARY_DIR;

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(DrivesIni, OneThatCannotBeReadIsNamedAndBothEditionsGoOn) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root can start a program as another user";
  ScratchFolder folder;
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
  // A home inside a folder that only root may enter, for the user nobody.
  std::filesystem::create_directories(folder.File("locked/home"));
  std::filesystem::permissions(folder.File("locked"), std::filesystem::perms::owner_all);
  for (const char* runtime : {"runtime-root", "runtime-nobody"}) {
    std::filesystem::create_directories(folder.File(runtime));
    std::filesystem::permissions(folder.File(runtime), std::filesystem::perms::owner_all);
  }
  ASSERT_EQ(::chown(folder.File("runtime-nobody").c_str(), 65534, 65534), 0);
  folder.Write("script.txt", "wait 3000\nstop\n");

  const struct Case {
    const char* what;
    std::string home;
    bool asNobody;
  } cases[] = {
      {"a home that is a file", "/etc/passwd", false},
      {"a home in a folder the user cannot enter", folder.File("locked/home"), true},
  };
  for (const Case& c : cases) {
    for (const char* edition : {"ova", "kova"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + edition);
      ova_test::ProgramRun run;
      run.variables = {
          {"HOME", c.home},
          {"XDG_CONFIG_HOME", ""},
          {"OVAMETRIC_PC", ""},
          {"OVAMETRIC_DISPLAY", "headless"},
          {"OVAMETRIC_SCRIPT", folder.File("script.txt")},
          {"XDG_RUNTIME_DIR", folder.File(c.asNobody ? "runtime-nobody" : "runtime-root")}};
      std::string program = kBuild + "/" + edition;
      if (c.asNobody) {
        run.arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", program};
        program = "/usr/bin/setpriv";
      }
      const ova_test::ProgramResult result = ova_test::RunProgram(program, run);
      EXPECT_EQ(result.failure, "");
      EXPECT_EQ(result.exitCode, 0) << result.error;
      EXPECT_EQ(Count(result.error, "/.config/ovametric/drives.ini cannot be read ("), 1)
          << result.error;
      EXPECT_NE(result.error.find("): no drive letters are pinned\n"), std::string::npos)
          << result.error;
      if (std::string(edition) == "ova") {
        EXPECT_NE(result.output.find("Total:"), std::string::npos) << result.output;
      }
    }
  }
}

// The mount point of each letter's drive, as the host bridge gives letters with `pins`; "-" for a
// letter without a drive. Standard error is kept in `words`.
std::vector<std::string> LettersWith(const std::string& pins, std::string& words) {
  ScratchFolder config;
  std::filesystem::create_directories(config.File("ovametric"));
  config.Write("ovametric/drives.ini", "[Drives]\n" + pins);
  ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  platform::ConsoleCapture capture;
  platform::host::HostSettings settings;
  std::string error;
  std::vector<std::string> letters(27, "-");
  if (platform::host::LoadHostSettings(settings, error)) {
    platform::host::HostPc host(std::move(settings));
    for (int d = 1; d <= 26; ++d)
      if (const platform::host::MountEntry* entry = host.MountOf(d))
        letters[d] = entry->mountPoint;
  } else {
    words = error;
  }
  ::unsetenv("XDG_CONFIG_HOME");
  words += capture.error;
  return letters;
}

TEST(DrivesIni, PinsThatWouldTakeTheRootFromCOrHideADriveAreLeftOut) {
  std::string none;
  if (LettersWith("", none)[3] != "/")
    GTEST_SKIP() << "the file system of / is no drive here";
  const struct Case {
    const char* pins;
    int letter;  // where the pin would have put its drive
    const char* word;
  } cases[] = {
      {"A=/\n", 1, "drives.ini: A=/ is left out: A: and B: are never surveyed\n"},
      {"b=/\n", 2, "drives.ini: B=/ is left out: A: and B: are never surveyed\n"},
      {"E=/\n", 5, "drives.ini: E=/ is left out: the file system of / is C:\n"},
      {"C=/\n", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pins);
    std::string words;
    const std::vector<std::string> letters = LettersWith(c.pins, words);
    EXPECT_EQ(letters[3], "/");
    if (c.letter != 3) {
      EXPECT_EQ(letters[c.letter], "-");
    }
    if (c.word[0] == '\0') {
      EXPECT_EQ(words, "");
    } else {
      // The file is named by its whole path; the word ends with the pin and why it is left out.
      ASSERT_GE(words.size(), std::string(c.word).size()) << words;
      EXPECT_EQ(words.substr(words.size() - std::string(c.word).size()), c.word);
      EXPECT_EQ(Count(words, "\n"), 1) << words;
    }
  }
}

}  // namespace

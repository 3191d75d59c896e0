// What kova leaves behind where the session gives it no runtime folder (XDG_RUNTIME_DIR unset, as
// under sudo, cron or a bare login): the lock and socket of its one running copy live in
// /tmp/ovametric-UID while it runs and are gone when it ends; and where no display answers, it
// says so in one line of its own, with nothing from the libraries under it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

const fs::path kKova = fs::path(OVAMETRIC_BINARY_DIR) / "kova";

// The display as the names of the running copy's files spell it.
std::string DisplayKey(const std::string& display) {
  std::string key = display;
  for (char& c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return key;
}

TEST(KovaRuntimeFiles, WithoutARuntimeFolderNothingIsLeftInTmp) {
  test_support::VirtualX x;
  std::string why;
  if (!x.Start(640, 480, &why))
    GTEST_SKIP() << why << "; the SDL2 display is not tested";
  const fs::path folder =
      fs::temp_directory_path() / ("ovametric-files-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "config");
  std::ofstream(folder / "script.txt") << "wait 1500\nstop\n";
  const fs::path fallback = "/tmp/ovametric-" + std::to_string(getuid());
  const std::string base = (fallback / ("ovametric-kova-" + DisplayKey(x.Display()))).string();

  test_support::Child kova;
  test_support::Spawn(&kova, {kKova.string()},
                      {"DISPLAY=" + x.Display(), "XDG_RUNTIME_DIR", "OVAMETRIC_DISPLAY=",
                       "OVAMETRIC_PC=sample", "XDG_CONFIG_HOME=" + (folder / "config").string(),
                       "OVAMETRIC_SCRIPT=" + (folder / "script.txt").string(),
                       "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                      folder / "kova.log");
  // While it runs, its lock and socket are where they belong.
  EXPECT_TRUE(test_support::WaitFor(
      [&] { return fs::exists(base + ".lock") && fs::exists(base + ".sock"); }, 20000))
      << test_support::ReadFile(folder / "kova.log");
  ASSERT_TRUE(kova.Exited(30000)) << test_support::ReadFile(folder / "kova.log");
  ASSERT_TRUE(WIFEXITED(kova.status));
  EXPECT_EQ(WEXITSTATUS(kova.status), 0) << test_support::ReadFile(folder / "kova.log");
  EXPECT_EQ(test_support::ReadFile(folder / "kova.log"), "");
  EXPECT_FALSE(fs::exists(base + ".lock"));
  EXPECT_FALSE(fs::exists(base + ".sock"));
  fs::remove_all(folder);
}

TEST(KovaRuntimeFiles, WhereNoDisplayAnswersOneLineSaysSo) {
  // An X display that no server answers. A number from a server the test stopped could be taken
  // at once by a server of another test running beside it (each takes the lowest free number), so
  // the display is one far above those, whose socket does not exist.
  std::string display;
  for (int n = 7000 + static_cast<int>(getpid() % 1000); display.empty(); ++n) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
      display = ":" + std::to_string(n);
  }
  const fs::path log = fs::temp_directory_path() / ("ovametric-gone-" + std::to_string(getpid()));
  test_support::Child kova;
  test_support::Spawn(
      &kova, {kKova.string()},
      {"DISPLAY=" + display, "XDG_RUNTIME_DIR", "OVAMETRIC_DISPLAY=", "OVAMETRIC_PC=sample",
       "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
      log);
  ASSERT_TRUE(kova.Exited(30000)) << test_support::ReadFile(log);
  ASSERT_TRUE(WIFEXITED(kova.status));
  EXPECT_EQ(WEXITSTATUS(kova.status), 1);
  const std::string said = test_support::ReadFile(log);
  EXPECT_EQ(said.rfind("kova: no display is available (", 0), 0u) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  fs::remove(log);
}

}  // namespace

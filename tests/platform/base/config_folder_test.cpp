// The folder for settings of a user without a home: a folder of the user's own under /tmp, made
// private and checked, or none at all; never one that other users share.
#include "platform/base/config_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/kernel/kernel.h"
#include "platform/machine/current/current_pc.h"
#include "platform/simulated/simulated_pc.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/platform/scratch_folder.h"

namespace {

TEST(PrivateFallbackFolder, IsMadePrivateOrRefusedWhenItIsNotTheUsersOwn) {
  ScratchFolder temporary;
  const unsigned me = ::getuid();
  const std::string mine = temporary.Path() + "/ovametric-" + std::to_string(me);
  const struct {
    const char* what;
    std::function<void()> make;
    unsigned uid;
    bool private_;
  } cases[] = {
      {"none yet: made", [] {}, me, true},
      {"made before: taken", [] {}, me, true},
      {"another user's name, a folder of someone else", [] {}, me + 1, false},
      {"open to others", [&] { ::chmod(mine.c_str(), 0777); }, me, false},
      {"a link to a private folder",
       [&] {
         std::filesystem::remove_all(mine);
         std::filesystem::create_directory(temporary.File("elsewhere"));
         ::chmod(temporary.File("elsewhere").c_str(), 0700);
         std::filesystem::create_directory_symlink(temporary.File("elsewhere"), mine);
       },
       me, false},
      {"a file", [&] { std::filesystem::remove(mine), std::ofstream(mine) << "x"; }, me, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const std::string folder = platform::PrivateFallbackFolder(temporary.Path(), c.uid);
    if (c.private_) {
      EXPECT_EQ(folder, mine + "/config");
      struct stat info {};
      ASSERT_EQ(::lstat(mine.c_str(), &info), 0);
      EXPECT_TRUE(S_ISDIR(info.st_mode));
      EXPECT_EQ(info.st_mode & 0777, 0700u);
    } else {
      EXPECT_EQ(folder, "");
    }
  }
}

// A user without HOME and without a line in the user database (a uid nobody has, taken with
// setresuid as setpriv would), on a /tmp of the test's own: the settings land in the user's
// private folder; when another user has taken that folder's name, nothing is written anywhere
// and standard error says why.
TEST(ConfigurationFolder, AUserWithoutAHomeKeepsSettingsPrivateOrNowhere) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "taking another user's id needs root";
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string&) {
    hosttest::MountOrSkip("tmpfs", "/tmp", "tmpfs", 0, "size=4m,mode=1777");
    const unsigned uid = 64123;  // no user of this machine
    std::ostringstream report;
    for (bool taken : {false, true}) {
      const std::string folder = "/tmp/ovametric-" + std::to_string(uid);
      if (taken) {
        std::filesystem::remove_all(folder);
        ::mkdir(folder.c_str(), 0777);  // root's, open to all
        ::chmod(folder.c_str(), 0777);
      }
      const pid_t child = ::fork();
      if (child == 0) {
        const int err = ::open("/tmp/stderr", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(err, 2);
        ::unsetenv("HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        if (::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
          ::_exit(3);
        platform::UsePc(std::make_unique<platform::SimulatedPc>(platform::SimMachine{}));
        ::_exit(WritePrivateProfileString("KOVA", "OnTop", "1", "KOVA.INI") ? 0 : 1);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      std::ifstream err("/tmp/stderr");
      std::ostringstream said;
      said << err.rdbuf();
      std::ifstream ini(folder + "/config/KOVA.INI");
      std::ostringstream kept;
      kept << ini.rdbuf();
      struct stat info {};
      ::lstat(folder.c_str(), &info);
      report << (taken ? "taken" : "free") << ": exit " << WEXITSTATUS(status) << ", folder "
             << std::oct << (info.st_mode & 0777) << std::dec << " of "
             << (info.st_uid == uid ? "the user" : "another") << ", KOVA.INI \"" << kept.str()
             << "\", said \"" << said.str() << "\"\n";
      size_t entries = 0;
      for (const auto& e : std::filesystem::recursive_directory_iterator("/tmp"))
        entries += e.path().filename() != "stderr" ? 1 : 0;
      report << entries << " entries\n";
    }
    return report.str();
  });
  if (run.skipped)
    GTEST_SKIP() << run.output;
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output,
            "free: exit 0, folder 700 of the user, KOVA.INI \"[KOVA]\nOnTop=1\n\", said \"\"\n"
            "3 entries\n"  // the folder, config, KOVA.INI
            "taken: exit 1, folder 777 of another, KOVA.INI \"\", said \"ovametric: no folder for "
            "settings: HOME is not set, the user has no home folder, and /tmp/ovametric-64123 is "
            "not a private folder of the user\n\"\n"
            "1 entries\n");
}

}  // namespace

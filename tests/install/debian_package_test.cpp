// The Debian package: made by cpack from a build that links the system's libraries, its
// dependencies computed from what it links, lintian without an error, installed with apt, ova run
// from PATH, removed with nothing left behind. It changes the system, so it runs only as root on a
// system with dpkg, and never over an ovametric that is installed already.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/install/debian_package_build.h"
#include "tests/install/install_support.h"
#include "tests/platform/scratch_folder.h"

namespace fs = std::filesystem;
using namespace install_test;

namespace {

bool PackageInstalled() {
  return Shell("dpkg-query -W -f='${Status}' ovametric 2>/dev/null").output ==
         "install ok installed";
}

// Purges the package if the test ends while it is installed, and holds a lock so that two test
// runs on one machine never install and remove it under each other.
class SystemInstallGuard {
 public:
  SystemInstallGuard() {
    fd_ = ::open("/tmp/ovametric-package-test.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0)
      ::flock(fd_, LOCK_EX);
  }
  ~SystemInstallGuard() {
    if (PackageInstalled())
      Shell("dpkg --purge ovametric");
    if (fd_ >= 0)
      ::close(fd_);
  }

 private:
  int fd_ = -1;
};

std::string SkipReason() {
#if defined(__SANITIZE_ADDRESS__)
  return "the package is made and checked once, by the plain build's tests";
#else
  if (::geteuid() != 0)
    return "installing a package needs root (CI runs this test as root)";
  for (const char* tool : {"dpkg", "dpkg-deb", "dpkg-shlibdeps", "lintian"})
    if (FindProgram(tool).empty())
      return std::string(tool) +
             " is not installed (scripts/setup.sh installs it from scripts/packages/install.txt)";
  return "";
#endif
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DebianPackage, BuiltInstalledRunAndRemovedCleanly) {
  if (const std::string reason = SkipReason(); !reason.empty())
    GTEST_SKIP() << reason;
  if (PackageInstalled())
    GTEST_SKIP() << "ovametric is installed on this system; the test would replace it";

  std::string package;
  ScratchFolder copies;
  ASSERT_NO_FATAL_FAILURE(BuildDebianPackage(copies.Path(), &package));

  // What the program links is needed; SDL2, which only the window's module links, recommended.
  // The fonts are the program's own: no font package, nor FreeType or fontconfig to read one.
  const std::string depends = Shell("dpkg-deb -f " + Quoted(package) + " Depends").output;
  const std::string recommends = Shell("dpkg-deb -f " + Quoted(package) + " Recommends").output;
  EXPECT_NE(depends.find("libc6 (>= "), std::string::npos) << depends;
  for (const char* unneeded : {"libfreetype", "libfontconfig", "xfonts"})
    EXPECT_EQ(depends.find(unneeded), std::string::npos) << depends;
  EXPECT_NE(depends.find("libpng16-16"), std::string::npos) << depends;
  EXPECT_EQ(depends.find("libsdl2"), std::string::npos) << depends;
  EXPECT_NE(recommends.find("libsdl2-2.0-0"), std::string::npos) << recommends;
  EXPECT_NE(Shell("dpkg-deb -f " + Quoted(package) + " Description").output.find("\n ."),
            std::string::npos)
      << "a long description in paragraphs";

  const ova_test::ProgramResult lint =
      Shell("lintian --info --no-tag-display-limit " + Quoted(package));
  for (const std::string& line : Lines(lint.output)) {
    EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    EXPECT_EQ(line.find("hardening-no-"), std::string::npos) << line;
    if (line.rfind("W: ", 0) == 0)
      std::printf("lintian: %s\n", line.c_str());
  }

  SystemInstallGuard guard;
  const bool apt = !FindProgram("apt-get").empty();
  const ova_test::ProgramResult install =
      Shell(apt ? "DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "
                  "-o DPkg::Lock::Timeout=120 " +
                      Quoted(package)
                : "dpkg -i " + Quoted(package),
            300000);
  ASSERT_EQ(install.exitCode, 0) << install.output << install.error;
  ASSERT_TRUE(PackageInstalled());
  const std::vector<std::string> files = Lines(Shell("dpkg -L ovametric").output);
  EXPECT_GT(files.size(), 10u);

  // ova, found on PATH, run from a folder of its own.
  ScratchFolder elsewhere;
  const ova_test::ProgramResult ova =
      Shell("cd " + Quoted(elsewhere.Path()) +
            " && env -i PATH=/usr/local/bin:/usr/bin:/bin OVAMETRIC_PC=sample ova");
  EXPECT_EQ(ova.exitCode, 0) << ova.error;
  EXPECT_NE(ova.output.find("  C: SYSTEM "), std::string::npos) << ova.output;
  EXPECT_EQ(Shell("command -v kova").output, "/usr/bin/kova\n");
  EXPECT_EQ(Shell("man -w ova").output, "/usr/share/man/man1/ova.1.gz\n");

  const ova_test::ProgramResult remove =
      Shell(apt ? "DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=120 "
                  "ovametric"
                : "dpkg -r ovametric",
            300000);
  ASSERT_EQ(remove.exitCode, 0) << remove.output << remove.error;
  EXPECT_FALSE(PackageInstalled());
  // Nothing is kept in dpkg's database either (no configuration files).
  const std::string status =
      Shell("dpkg-query -W -f='${db:Status-Abbrev}' ovametric 2>/dev/null").output;
  EXPECT_TRUE(status.empty() || status.rfind("un", 0) == 0) << status;
  // Every file and link of the package is gone, and so are the folders that were its own.
  for (const std::string& path : files) {
    std::error_code error;
    const fs::file_status kind = fs::symlink_status(path, error);
    if (fs::is_directory(kind))
      continue;
    EXPECT_FALSE(fs::exists(kind)) << path;
  }
  for (const char* folder : {"/usr/lib/ovametric", "/usr/share/doc/ovametric"})
    EXPECT_FALSE(fs::exists(folder)) << folder;
}

}  // namespace

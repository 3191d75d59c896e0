/*
 * Configures, builds and packs the source tree with shell commands in one build folder that
 * callers share, then copies the package to the caller's folder. A file lock covers all of it, so
 * processes take turns, and a later one reuses what is already built there.
 */
#include "tests/install/debian_package_build.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "tests/install/install_support.h"

namespace install_test {

std::string PackageBuildFolder() {
  return kBuild + "/tests/package";
}

void BuildDebianPackage(const std::string& copies, std::string* deb) {
  const std::string folder = PackageBuildFolder();
  // Close-on-exec keeps the descriptor out of the commands run below; a process that inherited it
  // could hold the lock after this function returns.
  const int lock =
      ::open((kBuild + "/tests/package.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ::flock(lock, LOCK_EX);
  // A failed ASSERT returns early, so a destructor closes the descriptor, which releases the lock.
  struct Unlock {
    int fd;
    ~Unlock() { ::close(fd); }
  } unlock{lock};

  // Configured as Debian builds its packages: no build type of CMake's, the distribution's
  // hardening flags.
  const ova_test::ProgramResult configure = Shell(
      "eval \"$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)\" && cmake "
      "-S " +
          Quoted(kSource) + " -B " + Quoted(folder) +
          " -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS=\"$CFLAGS $CPPFLAGS\""
          " -DCMAKE_CXX_FLAGS=\"$CXXFLAGS $CPPFLAGS\" -DCMAKE_EXE_LINKER_FLAGS=\"$LDFLAGS\""
          " -DCMAKE_MODULE_LINKER_FLAGS=\"$LDFLAGS\" -DOVAMETRIC_STATIC_LIBRARIES=OFF"
          " -DOVAMETRIC_BENCH=OFF -DBUILD_TESTING=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON",
      120000);
  ASSERT_EQ(configure.exitCode, 0) << configure.output << configure.error << configure.failure;
  const ova_test::ProgramResult build =
      Shell("cmake --build " + Quoted(folder) +
                " -j6 --target ovametric ovametric_sdl ovametric_data ovametric_package_doc",
            600000);
  ASSERT_EQ(build.exitCode, 0) << build.output << build.error << build.failure;
  // A package left under another version's name would also match the listing below.
  Shell("rm -f " + Quoted(folder) + "/ovametric_*.deb");
  const ova_test::ProgramResult pack = Shell("cd " + Quoted(folder) + " && cpack -G DEB");
  ASSERT_EQ(pack.exitCode, 0) << pack.output << pack.error;
  EXPECT_EQ(pack.error.find("Warning"), std::string::npos) << pack.error;
  const std::string listing = Shell("ls " + Quoted(folder) + "/ovametric_*_*.deb").output;
  // Must come before the next check: for an empty listing, npos equals size() - 1, which would
  // pass.
  ASSERT_FALSE(listing.empty());
  // The first newline is the last character, so exactly one package was made.
  ASSERT_EQ(listing.find('\n'), listing.size() - 1) << listing;
  const std::filesystem::path made = listing.substr(0, listing.size() - 1);
  *deb = copies + "/" + made.filename().string();
  // Still under the lock, because the next holder deletes the original.
  std::filesystem::copy_file(made, *deb, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace install_test

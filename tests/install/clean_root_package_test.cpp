// The Debian package on a freshly installed Debian 12: a root made by debootstrap (minbase, plus
// man-db), kept between runs outside the build tree, is laid under an overlay in a private mount
// namespace, so that every run starts from the same clean system and leaves the kept root as it
// was. There the package is installed with apt, which fetches what it depends on; ova, kova and
// the chart run as a user would run them, the manual page shows, and a purge leaves every file of
// the system as it was before the install.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "tests/install/debian_package_build.h"
#include "tests/install/install_support.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/platform/scratch_folder.h"
#include "tests/support/golden_image.h"

namespace fs = std::filesystem;
using namespace install_test;

namespace {

const std::string kCache = "/var/cache/ovametric-tests";
const std::string kRoot = kCache + "/bookworm-minbase";
const std::string kPath = "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

// The Debian archive as this machine's apt reaches it: the first source of bookworm itself in
// /etc/apt/sources.list or sources.list.d (one-line or deb822 form).
std::string DebianMirror() {
  std::vector<fs::path> files = {"/etc/apt/sources.list"};
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/etc/apt/sources.list.d", error))
    if (entry.path().extension() == ".list" || entry.path().extension() == ".sources")
      files.push_back(entry.path());  // apt reads no other file there
  std::sort(files.begin() + 1, files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file);
    std::string uris;
    bool bookworm = false;
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::vector<std::string> w;
      for (std::string word; words >> word;) w.push_back(word);
      if (file.extension() == ".sources") {
        if (w.empty()) {  // a stanza ends
          if (bookworm && !uris.empty())
            return uris;
          uris.clear();
          bookworm = false;
        } else if (w[0] == "URIs:" && w.size() > 1) {
          uris = w[1];
        } else if (w[0] == "Suites:") {
          bookworm = bookworm || std::find(w.begin() + 1, w.end(), "bookworm") != w.end();
        }
        continue;
      }
      // deb [OPTIONS] URI SUITE COMPONENT...
      size_t uri = 1;
      if (w.size() > 1 && w[1].front() == '[') {
        while (uri < w.size() && w[uri].back() != ']') ++uri;
        ++uri;
      }
      if (!w.empty() && w[0] == "deb" && w.size() > uri + 1 && w[uri + 1] == "bookworm")
        return w[uri];
    }
    if (bookworm && !uris.empty())
      return uris;
  }
  return "http://deb.debian.org/debian";
}

std::string SkipReason() {
#if defined(__SANITIZE_ADDRESS__)
  return "the package is made and checked once, by the plain build's tests";
#else
  if (::geteuid() != 0)
    return "debootstrap, chroot and mounts need root (CI runs this test as root)";
  for (const char* tool : {"debootstrap", "chroot", "dpkg-deb", "dpkg-shlibdeps"})
    if (FindProgram(tool).empty())
      return std::string(tool) +
             " is not installed (scripts/setup.sh installs it from scripts/packages/install.txt)";
  return "";
#endif
}

// Makes the kept root unless it is there; empty, or why it cannot be made.
std::string EnsureCleanRoot() {
  fs::create_directories(kCache);
  const int lock = ::open((kRoot + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0)
    return "cannot lock " + kRoot + ".lock";
  ::flock(lock, LOCK_EX);
  std::string why;
  if (!fs::exists(kRoot + "/usr/bin/apt-get")) {
    const ova_test::ProgramResult made =
        Shell(Quoted(kSource + "/tests/install/make_clean_root.sh") + " " + Quoted(kRoot) + " " +
                  Quoted(DebianMirror()) + " 2>&1",
              900000);
    if (made.exitCode != 0) {
      const std::string& log = made.output;
      why = "debootstrap cannot make a Debian root here: " +
            log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    }
  }
  ::close(lock);
  return why;
}

struct Step {
  int exitCode = -1;
  std::string output;
};

// What the body in the namespace saw, step by step: NAME, exit code and output, each record
// ended by a separator that no command prints.
constexpr char kField = '\x1f';
constexpr char kRecord = '\x1e';

std::map<std::string, Step> ReadSteps(const std::string& report) {
  std::map<std::string, Step> steps;
  std::istringstream in(report);
  for (std::string record; std::getline(in, record, kRecord);) {
    const size_t a = record.find(kField), b = record.find(kField, a + 1);
    if (a == std::string::npos || b == std::string::npos)
      continue;
    steps[record.substr(0, a)] = {std::stoi(record.substr(a + 1, b - a - 1)), record.substr(b + 1)};
  }
  return steps;
}

// Every path of the root but the mounts of the namespace and apt's and dpkg's own records and
// caches, which an install and a purge change by design.
std::set<std::string> SystemFiles(const std::string& root) {
  std::set<std::string> files;
  const std::vector<std::string> kept = {
      "/proc",        "/dev",       "/mnt",     "/var/lib/dpkg",
      "/var/lib/apt", "/var/cache", "/var/log", "/etc/ld.so.cache"};
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string path = "/" + it->path().lexically_relative(root).string();
    const bool skip = std::any_of(kept.begin(), kept.end(), [&](const std::string& k) {
      return path == k || path.rfind(k + "/", 0) == 0;
    });
    if (skip) {
      if (it->is_directory() && !it->is_symlink())
        it.disable_recursion_pending();
      continue;
    }
    files.insert(path);
  }
  return files;
}

std::string Difference(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::string listed;
  for (const std::string& path : a)
    if (b.count(path) == 0)
      listed += path + "\n";
  return listed;
}

TEST(CleanRootPackage, InstalledOnAFreshDebianRunAndPurgedWithoutATrace) {
  if (const std::string reason = SkipReason(); !reason.empty())
    GTEST_SKIP() << reason;
  if (const std::string reason = EnsureCleanRoot(); !reason.empty())
    GTEST_SKIP() << reason;
  std::string package;
  ScratchFolder copies;
  ASSERT_NO_FATAL_FAILURE(BuildDebianPackage(copies.Path(), &package));
  const std::string deb = fs::path(package).filename().string();
  const std::string chart =
      ::testing::TempDir() + "clean_root_chart_" + std::to_string(::getpid()) + ".png";
  fs::remove(chart);

  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([&](const std::string& scratch) {
    const std::string root = scratch + "/root", mnt = scratch + "/mnt";
    for (const char* folder : {"/root", "/upper", "/work", "/mnt"})
      fs::create_directories(scratch + folder);
    hosttest::MountOrSkip(
        "overlay", root, "overlay", 0,
        "lowerdir=" + kRoot + ",upperdir=" + scratch + "/upper,workdir=" + scratch + "/work");
    fs::copy_file(package, mnt + "/" + deb);
    fs::copy_file(kSource + "/tests/dosedition/machines/chart_drives.pc", mnt + "/chart_drives.pc");
    hosttest::MountOrSkip(mnt, root + "/mnt", "", MS_BIND, "");
    hosttest::MountOrSkip("proc", root + "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, "");
    hosttest::MountOrSkip("/dev", root + "/dev", "", MS_BIND | MS_REC, "");
    fs::copy_file("/etc/resolv.conf", root + "/etc/resolv.conf",
                  fs::copy_options::overwrite_existing);

    std::string report;
    const auto step = [&](const std::string& name, const std::string& command, int timeoutMs) {
      const ova_test::ProgramResult r = Shell(
          "chroot " + Quoted(root) + " /usr/bin/env -i " + kPath + " /bin/sh -c " + Quoted(command),
          timeoutMs);
      report += name + kField + std::to_string(r.exitCode) + kField + r.output + r.error +
                r.failure + kRecord;
      return r.exitCode;
    };
    const std::set<std::string> before = SystemFiles(root);
    const std::string install =
        "DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends /mnt/" + deb;
    // Lists kept since the root was made may name versions the archive has replaced.
    if (step("install", install, 600000) != 0) {
      step("update", "apt-get update -q", 300000);
      step("install", install, 600000);
    }
    step("files", "dpkg -L ovametric", 30000);
    step("ova", "cd / && OVAMETRIC_PC=sample ova", 30000);
    step("kova", "kova", 30000);
    step("chart",
         "OVAMETRIC_PC=/mnt/chart_drives.pc OVAMETRIC_DISPLAY=headless "
         "OVAMETRIC_SNAPSHOT=/mnt/chart.png ova /X=EIJKL /G </dev/null",
         30000);
    std::error_code ignored;
    fs::copy_file(mnt + "/chart.png", chart, ignored);
    step("man", "MANPAGER=cat MANWIDTH=80 man ova", 30000);
    step("purge",
         "DEBIAN_FRONTEND=noninteractive apt-get purge -y -q ovametric && "
         "DEBIAN_FRONTEND=noninteractive apt-get autoremove --purge -y -q",
         300000);
    step("status", "dpkg-query -W -f='${db:Status-Abbrev}' ovametric 2>/dev/null; true", 30000);
    const std::set<std::string> after = SystemFiles(root);
    report += std::string("left") + kField + "0" + kField + Difference(after, before) + kRecord;
    report += std::string("gone") + kField + "0" + kField + Difference(before, after) + kRecord;
    return report;
  });
  if (run.skipped)
    GTEST_SKIP() << run.output;
  ASSERT_TRUE(run.exited) << run.output;
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::map<std::string, Step> steps = ReadSteps(run.output);

  ASSERT_EQ(steps["install"].exitCode, 0) << steps["install"].output;
  EXPECT_NE(steps["files"].output.find("/usr/bin/ova\n"), std::string::npos)
      << steps["files"].output;
  EXPECT_EQ(steps["ova"].exitCode, 0) << steps["ova"].output;
  EXPECT_NE(steps["ova"].output.find("  C: SYSTEM "), std::string::npos) << steps["ova"].output;
  EXPECT_EQ(steps["kova"].exitCode, 1) << steps["kova"].output;
  EXPECT_EQ(steps["kova"].output.rfind("kova: no display is available", 0), 0u)
      << steps["kova"].output;
  // The chart on a system without any font package, text included, pixel for pixel as reviewed.
  EXPECT_EQ(steps["chart"].exitCode, 0) << steps["chart"].output;
  platform::gdi::Surface picture;
  ASSERT_TRUE(platform::gdi::ReadPng(chart, &picture)) << chart;
  fs::remove(chart);
  EXPECT_TRUE(test_support::MatchesGolden("ova_chart_drives", picture));
  EXPECT_EQ(steps["man"].exitCode, 0) << steps["man"].output;
  EXPECT_NE(steps["man"].output.find("NAME"), std::string::npos) << steps["man"].output;
  EXPECT_NE(steps["man"].output.find("ova - "), std::string::npos) << steps["man"].output;
  EXPECT_EQ(steps["purge"].exitCode, 0) << steps["purge"].output;
  const std::string status = steps["status"].output;
  EXPECT_TRUE(status.empty() || status.rfind("un", 0) == 0) << status;
  EXPECT_EQ(steps["left"].output, "") << "left behind by the purge";
  EXPECT_EQ(steps["gone"].output, "") << "taken away by the install and the purge";
}

}  // namespace

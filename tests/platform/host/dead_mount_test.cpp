// What the program does on its own side of a mount that never answers: it never looks into the
// mount itself, and it never starts a second call on it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "platform/host/mount_workers.h"
#include "platform/host/volume_label.h"
#include "tests/platform/host/blocking_fuse.h"
#include "tests/platform/host/private_mounts.h"

namespace {

using hosttest::IsolatedRun;
using hosttest::MountOrSkip;
using hosttest::RunWithPrivateMounts;
using namespace platform::host;

std::string Value(const std::string& report, const std::string& key) {
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, key.size() + 1, key + "=") == 0)
      return line.substr(key.size() + 1);
  }
  return "<no " + key + ">";
}

// A mount's source can be any text, a path into a dead share among them (a FUSE view of a
// network folder names that folder). The label links are matched in the program itself, so
// that source must not be looked up.
TEST(DeadMount, TheLabelLinksNeverLookUpASourceOutsideDev) {
  const IsolatedRun run = RunWithPrivateMounts([](const std::string& scratch) {
    MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    std::filesystem::create_directories(scratch + "/hang");
    std::filesystem::create_directories(scratch + "/links");
    hosttest::BlockingFuse fuse;
    fuse.Mount(scratch + "/hang");
    MountEntry entry;
    entry.fsType = "fuse.bindfs";
    entry.source = scratch + "/hang/share";
    entry.mountPoint = scratch + "/view";
    const std::string links = scratch + "/links";
    std::promise<std::string> label;
    std::future<std::string> answer = label.get_future();
    std::thread lookup([&] { label.set_value(LabelFromLinks(entry, links.c_str())); });
    const bool answered = answer.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    const int requests = fuse.Requests();
    fuse.Release();
    lookup.join();
    return "answered=" + std::to_string(answered) + "\nrequests=" + std::to_string(requests) + "\n";
  });
  if (run.skipped)
    GTEST_SKIP() << run.output;
  EXPECT_EQ(Value(run.output, "answered"), "1") << run.output;
  EXPECT_EQ(Value(run.output, "requests"), "0") << run.output;
}

}  // namespace

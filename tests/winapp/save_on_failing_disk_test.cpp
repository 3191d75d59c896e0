// Saving the configuration onto a disk that is full or mounted read-only: the save fails, the
// old KOVA.INI stays whole and no temporary file is left. Real tmpfs mounts in a private mount
// namespace; the test is skipped where mounting is not allowed.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"
#include "platform/simulated/simulated_pc.h"
#include "survey/drive_table.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"
#include "winapp/configuration.h"
#include "winstate/window_state.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Settings() {
  std::string text = "; kept by hand\n[KOVA]\nChartDisplay=0\nUpdateRate=10\nFreeC=5\n[Other]\n";
  for (int i = 0; i < 300; ++i)
    text += "Line" + std::to_string(i) + "=" + std::string(40, 'x') + "\n";
  return text;
}

// Saves changed settings into `folder` and reports whether the file and the folder are as before.
std::string SaveAndReport(const std::string& name, const std::string& folder,
                          const std::string& before) {
  platform::SimMachine machine;
  machine.windowsDir = folder;
  platform::UsePc(std::make_unique<platform::SimulatedPc>(machine));
  WindowState.ChartMode = 1;
  std::strcpy(WindowState.UpdateRate, "30");
  DriveTable.PresentNow[3] = 1;
  std::strcpy(DriveTable.FreeLimit[3], "99");
  SaveConfiguration();
  int others = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    others += entry.path().filename() == "KOVA.INI" || entry.path().filename() == "filler" ? 0 : 1;
  return name + ".whole=" + (ReadAll(folder + "/KOVA.INI") == before ? "yes" : "no") + "\n" + name +
         ".others=" + std::to_string(others) + "\n";
}

TEST(SaveOnFailingDisk, AFullDiskAndAReadOnlyMountLeaveTheOldFileWhole) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    const std::string before = Settings();
    std::string report;

    const std::string full = scratch + "/full";
    std::filesystem::create_directories(full);
    hosttest::MountOrSkip("ovatest", full, "tmpfs", 0, "size=64k");
    std::ofstream(full + "/KOVA.INI", std::ios::binary) << before;
    {
      // What is left of the disk after the settings is taken, to the last block.
      std::ofstream filler(full + "/filler", std::ios::binary);
      const std::string block(4096, 'f');
      while (filler.write(block.data(), block.size())) filler.flush();
    }
    report += SaveAndReport("full", full, before);

    const std::string readOnly = scratch + "/readonly";
    std::filesystem::create_directories(readOnly);
    hosttest::MountOrSkip("ovatest", readOnly, "tmpfs", 0, "size=1m");
    std::ofstream(readOnly + "/KOVA.INI", std::ios::binary) << before;
    hosttest::MountOrSkip("ovatest", readOnly, "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m");
    report += SaveAndReport("readonly", readOnly, before);
    return report;
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_EQ(hosttest::Value(r, "full.whole"), "yes") << r;
  EXPECT_EQ(hosttest::Value(r, "full.others"), "0") << r;
  EXPECT_EQ(hosttest::Value(r, "readonly.whole"), "yes") << r;
  EXPECT_EQ(hosttest::Value(r, "readonly.others"), "0") << r;
}

}  // namespace

// A simulated PC made current for one test, with the survey state reset around it. The machine
// is reached through a counting decorator, so a test can also see which calls a scan made.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/machine/current/current_pc.h"
#include "platform/simulated/simulated_pc.h"
#include "survey/drive_table.h"
#include "survey/scan_drives.h"
#include "tests/support/counting_pc.h"
#include "winapp/refresh_cycle.h"
#include "winapp/window_setup.h"
#include "winstate/window_state.h"

namespace survey_test {

// A local hard disk measured in single bytes, so that a test names its byte counts directly.
inline platform::SimDrive& Disk(platform::SimMachine& machine, char letter, uint32_t totalBytes,
                                uint32_t freeBytes) {
  platform::SimDrive& drive = machine.Drive(letter);
  drive.bytesPerSector = 1;
  drive.sectorsPerCluster = 1;
  drive.totalClusters = totalBytes;
  drive.freeClusters = freeBytes;
  return drive;
}

// A hard disk whose clusters are a tenth of a megabyte each (102,400 bytes), so that its figures
// are named in the tenths that the report lines show.
inline platform::SimDrive& TenthsDisk(platform::SimMachine& machine, char letter,
                                      uint32_t totalTenths, uint32_t freeTenths) {
  platform::SimDrive& drive = machine.Drive(letter);
  drive.bytesPerSector = 1024;
  drive.sectorsPerCluster = 100;
  drive.totalClusters = totalTenths;
  drive.freeClusters = freeTenths;
  return drive;
}

// The warning limits of drive `d` as the configuration would give them.
inline void SetLimits(int d, const char* freeLimit, const char* percentLimit) {
  std::snprintf(DriveTable.FreeLimit[d], kLimitBytes, "%s", freeLimit);
  std::snprintf(DriveTable.PercentLimit[d], kLimitBytes, "%s", percentLimit);
}

class SurveyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDriveTable();
    ResetWindowState();
  }
  void TearDown() override {
    if (previous_)
      platform::UsePc(std::move(previous_));
    ResetDriveTable();
    ResetWindowState();
  }

  // Makes the machine current; returns it so that a test can change it between scans.
  platform::SimMachine& Use(platform::SimMachine machine) {
    auto sim = std::make_unique<platform::SimulatedPc>(std::move(machine));
    sim_ = sim.get();
    return Use(std::make_unique<platform::CountingPc>(std::move(sim)));
  }
  // The same with a decorator of the test's own around the simulated PC.
  platform::SimMachine& Use(std::unique_ptr<platform::CountingPc> pc) {
    sim_ = dynamic_cast<platform::SimulatedPc*>(&pc->Inner());
    counting_ = pc.get();
    auto previous = platform::UsePc(std::move(pc));
    if (!previous_)
      previous_ = std::move(previous);
    return sim_->Machine();
  }
  platform::SimMachine& Machine() { return sim_->Machine(); }
  platform::CountingPc& Counting() { return *counting_; }

  // A survey as the main window runs it: the first one as at the window's creation, every later
  // one as a tick of its refresh timer (with no window to repaint).
  void Refresh() {
    if (!started_)
      RunFirstScan();
    else
      RunRefreshCycle(nullptr);
    started_ = true;
  }

  static std::string Row(int row) { return ReportLines[row]; }
  // The total and free megabytes of a drive line, as its fields show them.
  static std::string TotalField(int row) { return Row(row).substr(kTotalFieldColumn, 7); }
  static std::string FreeField(int row) { return Row(row).substr(kFreeFieldColumn, 7); }

  bool started_ = false;
  platform::SimulatedPc* sim_ = nullptr;
  platform::CountingPc* counting_ = nullptr;
  std::unique_ptr<platform::Pc> previous_;
};

}  // namespace survey_test

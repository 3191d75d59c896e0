// A simulated PC made current for one test, with the survey state reset around it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/simulated_pc.h"
#include "survey/drive_table.h"
#include "survey/scan_drives.h"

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

class SurveyTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDriveTable(); }
  void TearDown() override {
    if (previous_)
      platform::UsePc(std::move(previous_));
    ResetDriveTable();
  }

  platform::SimMachine& Use(platform::SimMachine machine) {
    auto pc = std::make_unique<platform::SimulatedPc>(std::move(machine));
    pc_ = pc.get();
    auto previous = platform::UsePc(std::move(pc));
    if (!previous_)
      previous_ = std::move(previous);
    return pc_->Machine();
  }
  platform::SimMachine& Machine() { return pc_->Machine(); }

  // One refresh as the main window runs it: the scan, then PresentNow becomes PresentBefore.
  void Refresh() {
    ScanDrives();
    std::memcpy(DriveTable.PresentBefore, DriveTable.PresentNow, sizeof DriveTable.PresentBefore);
  }

  static std::string Row(int row) { return ReportLines[row]; }
  // The drive line of the shown drive `letter` must be in `row`.
  static std::string Line(int row) { return Row(row); }

  platform::SimulatedPc* pc_ = nullptr;
  std::unique_ptr<platform::Pc> previous_;
};

}  // namespace survey_test

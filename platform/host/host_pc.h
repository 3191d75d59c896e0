// This computer as a PC: its mounts are the drives, each answering the DOS and Windows calls the
// way its kind of drive did; the terminal is the BIOS's screen and keyboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/dos_searches.h"
#include "platform/host/drive_letters.h"
#include "platform/host/drive_pins.h"
#include "platform/host/drive_state.h"
#include "platform/host/live_mount_table.h"
#include "platform/host/mount_table.h"
#include "platform/host/mount_workers.h"
#include "platform/host/pass_looks.h"
#include "platform/host/terminal_screen.h"
#include "platform/machine/call_timeout.h"
#include "platform/machine/pc.h"

namespace platform::host {

struct HostSettings {
  unsigned timeoutMs = kDefaultCallTimeoutMs;
  DrivePins pins;
  std::string mountInfoPath = LiveMountTable::kOwnTable;
};

// Reads OVAMETRIC_TIMEOUT_MS and drives.ini. False with `error`
// set when either is malformed.
bool LoadHostSettings(HostSettings& settings, std::string& error);

class HostPc;
// This computer as a PC with `settings`; null with `error` set when its mount table cannot be
// read.
std::unique_ptr<HostPc> StartHostPc(HostSettings settings, std::string& error);

class HostPc : public Pc {
 public:
  explicit HostPc(HostSettings settings);
  ~HostPc() override;
  void ProgramEnds() override;

  // False, with the reason, when the mount table could not be opened: without it no drive can be
  // told, and an empty table would read as a computer without drives.
  bool MountTableOpen(std::string& error) const;

  // What the bridge made of the mount table, for tests and diagnostics.
  const HostDrives& Drives();
  const MountEntry* MountOf(int drive);
  MountWorkers& Workers() { return workers_; }

  int DosMajorVersion() override;
  int DosMinorVersion() override;
  bool BlockDeviceAttributes(int drive, uint16_t& attributes) override;
  DriveCall FreeSpace(int drive, FreeSpaceAnswer& answer) override;
  DriveCall FindFirst(const char* pattern, uint16_t attributes, FindRecord& record) override;
  DriveCall FindNext(FindRecord& record) override;
  bool ListOfLists(FarPointer& list) override;
  uint8_t PeekByte(uint32_t linearAddress) override;
  bool DeviceParameters(int drive, uint8_t (&block)[40]) override;
  int CurrentDrive() override;
  std::string HostMountPoint(int drive) override;
  int ReadKey() override;
  void CdromDriveCheck(uint16_t cx, uint16_t& ax, uint16_t& bx) override;
  void GetCursor(int& row, int& column) override;
  void SetCursor(int row, int column) override;
  uint16_t EquipmentWord() override;
  void ReadTextScreen(uint16_t segment, uint8_t* bytes, size_t count) override;
  void WriteTextScreen(uint16_t segment, const uint8_t* bytes, size_t count) override;
  bool GraphicsAvailable() override;
  unsigned DriveType(int drive) override;
  uint32_t CdAudioLengthMs() override;
  std::string WindowsDirectory() override;
  std::string TakeMachineFault() override;
  // A planned pass reads the mount table again at its beginning only; how its drives are asked:
  // PassLooks::BeginPlanned.
  void BeginSurveyPass(const SurveyPlan& plan) override;
  void EndSurveyPass() override;

 private:
  // Reads the mount table again when the kernel says it changed since the last reading.
  void Refresh();
  // Reads the mount table again when `call` about `drive` begins a new pass (PassLooks::NewPass).
  void RefreshOnNewPass(PassLooks::Asked call, int drive);
  // Reads the mount table, and forgets what was known of the drives of the last reading.
  void Load();
  DriveCall FindLabel(int drive, FindRecord& record);

  HostSettings settings_;
  // Made in this order, which is that of a start's system calls: the terminal looked at, the
  // mount table opened; the constructor then starts the first worker ahead of the table's reading.
  MountWorkers workers_;
  TerminalScreen screen_;
  LiveMountTable table_;
  DriveStates drives_{};
  LabelLinks labelLinks_;
  PassLooks looks_{workers_, table_, drives_, labelLinks_};
  DosSearches searches_{workers_, table_, looks_};
  std::vector<uint8_t> memory_;
};

}  // namespace platform::host

// This computer as a PC: its mounts are the drives, each answering the DOS and Windows calls the
// way its kind of drive did; the terminal is the BIOS's screen and keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/drive_letters.h"
#include "platform/host/drive_pins.h"
#include "platform/host/kind_answers.h"
#include "platform/host/mount_table.h"
#include "platform/host/mount_workers.h"
#include "platform/host/terminal_screen.h"
#include "platform/machine/call_timeout.h"
#include "platform/machine/pc.h"

namespace platform::host {

struct HostSettings {
  unsigned timeoutMs = kDefaultCallTimeoutMs;
  DrivePins pins;
  std::string mountInfoPath = kOwnMountTable;
  static constexpr const char* kOwnMountTable = "/proc/self/mountinfo";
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
  // A planned pass reads the mount table again only at its beginning. Its drives are asked in
  // letter order, each in the worker of the last: as soon as one keeps its answer waiting for
  // more than kPatienceNs, a look is begun at every drive of the plan after it, each in a worker
  // of its own, so that a pass waits about one time limit however many drives are slow or dead,
  // and no more workers are started while the drives answer at once.
  void BeginSurveyPass(const SurveyPlan& plan) override;
  void EndSurveyPass() override;

 private:
  // Re-reads the mount table when the kernel says it changed since the last reading.
  void Refresh();
  // The calls that begin a drive's questions in a survey. A survey asks them in the order of the
  // letters, so a call about a drive no later than the one it asked about last in this pass
  // begins a new survey: only then is the mount table looked at again, not at every call, and
  // only then are the looks at the mounts forgotten.
  enum Asked { kAskedAttributes, kAskedFreeSpace, kAskedDriveType, kAskedCalls };
  void RefreshOnNewPass(Asked call, int drive);
  void Load();
  const HostDrive* Present(int drive);
  // The idle worker of the drive's mount with its request filled in for `op` on the mount
  // point; null while the mount is stuck.
  MountWorker* Prepare(int drive, MountRequest::Op op);
  // Names the drive's mount point and mount in `request`.
  void NameMount(MountRequest& request, int drive) const;
  // Runs it; a call that did not come back in time is a critical disk error.
  DriveCall Run(MountWorker& worker);
  DriveCall FindLabel(int drive, FindRecord& record);
  DriveCall FindFirstInRoot(int drive, const char* name, uint16_t attributes, FindRecord& record);

  // The questions of a survey pass about one drive. Each is answered from the pass's look at the
  // drive's mount; a question asked again is answered from a new look, so nothing older than
  // the question before it is ever given.
  struct Question {
    enum Kind { kProbe, kFreeSpace, kSearch };
    Kind kind;
    const char* name = nullptr;  // of a search: its pattern and attribute mask
    uint16_t attributes = 0;
  };
  // The look with `parts` taken, for `question` about the drive; null when the mount did not
  // answer in time (or is stuck), a critical disk error.
  const MountLook* Ask(int drive, const Question& question, uint8_t parts);
  // A new look at the drive's mount, begun with the parts the question needs and those the
  // survey asks for next.
  bool BeginLook(int drive, const Question& question, uint8_t parts);
  // Waits until the drive's look has taken every part asked of it, so that its worker is free.
  bool FinishLook(int drive);
  // Waits for the `parts` of the drive's look in `worker`, as MountWorkers::Await does; when
  // they take longer than kPatienceNs in a planned pass, the drives after it are asked ahead.
  bool AwaitLook(int drive, MountWorker& worker, uint32_t parts);
  // Begins the first look of the pass at each drive of the plan after `drive` that has none.
  void AskAhead(int drive);
  // In a planned pass, once a drive's look is done, begins the look at the next drive of the plan
  // in the worker it leaves idle, so that the worker goes on without waiting to be woken.
  void LookAtNext(int drive);
  static constexpr long long kPatienceNs = 20'000'000;
  // Whether the drive's label is still to be read from its device.
  bool ProbesDevice(int drive);

  // This pass's look at a drive: which worker's block holds it, what was asked of it, and
  // which questions it has answered.
  struct DriveLook {
    MountWorker* worker = nullptr;  // null: none this pass
    int slot = 0;
    uint32_t serial = 0;
    uint8_t posted = 0;  // the parts asked of the worker
    bool probed = false;
    bool measured = false;
    static constexpr int kSearches = 4;
    int searchCount = 0;
    std::array<char[13], kSearches> searchNames{};
    std::array<uint16_t, kSearches> searchAttributes{};
  };
  // Whether `look` is in its worker's block still.
  static bool Holds(const DriveLook& look);
  // Whether the question was answered from `look` before; notes it if not.
  static bool AskedBefore(DriveLook& look, const Question& question);

  // A search answered from a look's listing of the root.
  struct ListedSearch {
    uint32_t serial = 0;  // 0: none
    DriveLook look;
    char name[13] = {};
    uint16_t attributes = 0;
    int position = 0;
  };
  static constexpr int kListedSearches = 8;
  static constexpr uint32_t kListedHandle = 0x80000000u;

  HostSettings settings_;
  MountWorkers workers_;
  TerminalScreen screen_;
  int mountInfoFd_ = -1;
  int mountInfoError_ = 0;  // errno of opening the mount table
  // The table is this process's own, so that its mount IDs are the kernel's and what a mount
  // point leads to can be checked against them.
  bool ownMountTable_ = false;
  std::vector<MountEntry> entries_;
  HostDrives drives_{};
  std::array<KindAnswers, 27> answers_{};
  std::array<std::string, 27> labels_{};
  std::array<bool, 27> labelKnown_{};
  std::array<std::string, 27> linkLabels_{};  // found in udev's links
  std::array<bool, 27> linksRead_{};
  std::array<DriveLook, 27> looks_{};
  std::array<ListedSearch, kListedSearches> listed_{};
  int nextListed_ = 0;
  int nextLook_ = 0;
  uint32_t nextLookSerial_ = 1;
  std::vector<uint8_t> memory_;
  std::array<int, kAskedCalls> lastAsked_{};
  bool planned_ = false;  // a pass announced by BeginSurveyPass is under way
  SurveyPlan plan_;
  bool askedAhead_ = false;  // the drives of the plan have been asked ahead in this pass
  // The drive's free space was asked in this pass: a later look at its label need not measure
  // it again, and lists the root instead, for the searches that follow it.
  std::array<bool, 27> measured_{};
  uint32_t nextSerial_ = 1;
  int nextSearch_ = 0;
};

}  // namespace platform::host

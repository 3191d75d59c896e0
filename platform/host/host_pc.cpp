#include "platform/host/host_pc.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/host/free_space_fit.h"
#include "platform/host/internal/drive_calls.h"
#include "platform/host/mount_errors.h"
#include "platform/host/root_search.h"
#include "platform/host/volume_label.h"
#include "platform/machine/call_timeout.h"
#include "platform/machine/dos_names.h"
#include "platform/machine/dos_tables.h"
#include "platform/machine/pc.h"

namespace platform::host {
namespace {

constexpr int kDosMajor = 6;
constexpr int kDosMinor = 22;
// The worker of the CD audio device, which is no mount.
constexpr int kCdAudioKey = INT_MAX;

}  // namespace

bool LoadHostSettings(HostSettings& settings, std::string& error) {
  uint32_t timeoutMs = kDefaultCallTimeoutMs;
  if (!CallTimeoutFromEnvironment(timeoutMs, error))
    return false;
  settings.timeoutMs = timeoutMs;
  return LoadDrivePins(settings.pins, error);
}

std::unique_ptr<HostPc> StartHostPc(HostSettings settings, std::string& error) {
  auto host = std::make_unique<HostPc>(std::move(settings));
  if (!host->MountTableOpen(error))
    return nullptr;
  return host;
}

HostPc::HostPc(HostSettings settings)
    : settings_(std::move(settings)),
      workers_(settings_.timeoutMs),
      table_(settings_.mountInfoPath) {
  // The worker starts first, so that its start overlaps the reading of the mount table.
  workers_.StartAhead();
  Load();
}

bool HostPc::MountTableOpen(std::string& error) const {
  return table_.Opened(error);
}

HostPc::~HostPc() = default;

void HostPc::ProgramEnds() {
  workers_.EndWorkers();
}

void HostPc::Load() {
  table_.Load(settings_.pins);
  std::array<uint16_t, 27> cdsFlags{};
  for (int d = 1; d <= 26; ++d) {
    DriveState& state = drives_[d];
    state.answers = AnswersFor(table_.Drives()[d].kind);
    cdsFlags[d] = table_.Drives()[d].present ? state.answers.cdsFlags : 0;
    state.labelKnown = false;
    state.label.clear();
    state.linksRead = false;
  }
  labelLinks_.Forget();
  for (DriveState& state : drives_) state.look = DriveLook{};
  memory_ = BuildDosTables(cdsFlags, kDosMajor, 26);
}

void HostPc::Refresh() {
  if (table_.Changed())
    Load();
}

void HostPc::RefreshOnNewPass(PassLooks::Asked call, int drive) {
  if (looks_.NewPass(call, drive))
    Refresh();
}

void HostPc::BeginSurveyPass(const SurveyPlan& plan) {
  looks_.BeginPlanned(plan);
  Refresh();
}

void HostPc::EndSurveyPass() {
  looks_.EndPlanned();
}

const HostDrives& HostPc::Drives() {
  Refresh();
  return table_.Drives();
}

const MountEntry* HostPc::MountOf(int drive) {
  return table_.Present(drive) != nullptr ? &table_.EntryOf(drive) : nullptr;
}

std::string HostPc::HostMountPoint(int drive) {
  const MountEntry* entry = MountOf(drive);
  return entry != nullptr ? entry->mountPoint : std::string();
}

int HostPc::DosMajorVersion() {
  return kDosMajor;
}
int HostPc::DosMinorVersion() {
  return kDosMinor;
}

bool HostPc::BlockDeviceAttributes(int drive, uint16_t& attributes) {
  RefreshOnNewPass(PassLooks::kAskedAttributes, drive);
  if (table_.Present(drive) == nullptr)
    return false;
  attributes = drives_[drive].answers.attributes;
  return true;
}

DriveCall HostPc::FreeSpace(int drive, FreeSpaceAnswer& answer) {
  RefreshOnNewPass(PassLooks::kAskedFreeSpace, drive);
  if (table_.Present(drive) == nullptr)
    return DriveCall::Failed();
  const MountLook* look =
      looks_.Ask(drive, {PassLooks::Question::kFreeSpace}, MountLook::kFreeSpace);
  if (look == nullptr)
    return DriveCall::Critical(kCriticalDiskNotReady);
  drives_[drive].measured = true;
  if (look->freeSpaceError != 0)
    return CallFailedWith(look->freeSpaceError);
  const struct statvfs& stats = look->stats;
  const uint64_t blockSize = stats.f_frsize != 0 ? stats.f_frsize : stats.f_bsize;
  // A file system without blocks holds no storage: no such drive.
  if (stats.f_blocks == 0 || blockSize == 0)
    return DriveCall::Failed();
  answer = FitFreeSpace(stats.f_blocks, stats.f_bavail, blockSize);
  return DriveCall::Ok();
}

DriveCall HostPc::FindFirst(const char* pattern, uint16_t attributes, FindRecord& record) {
  record.searchHandle = 0;
  const int drive = DriveOfSearchPattern(pattern);
  const char* name = RootPatternName(pattern);
  if (table_.Present(drive) == nullptr || name == nullptr)
    return DriveCall::Failed();
  if (attributes & kAttrVolumeLabel)
    return FindLabel(drive, record);
  return searches_.First(drive, name, attributes, record);
}

DriveCall HostPc::FindNext(FindRecord& record) {
  return searches_.Next(record);
}

// The label search reads the root, as DOS did: a root that does not answer is a critical error,
// one that cannot be read gives no label. Labels are found once for each reading of the mount
// table: in udev's links where the system has them, else in the device's superblock. The look
// that opens the root also finds out whether the device opens at all; only then is it read,
// with libblkid, in a library worker.
DriveCall HostPc::FindLabel(int drive, FindRecord& record) {
  DriveState& state = drives_[drive];
  const bool probeDevice = state.ProbesDevice(table_.EntryOf(drive), labelLinks_);
  const MountLook* look = looks_.Ask(drive, {PassLooks::Question::kProbe},
                                     MountLook::kRoot | (probeDevice ? MountLook::kDevice : 0));
  if (look == nullptr)
    return DriveCall::Critical(kCriticalDiskNotReady);
  if (look->rootError != 0)
    return CallFailedWith(look->rootError);
  if (!state.labelKnown) {
    std::string label = state.linkLabel;
    if (probeDevice && look->deviceOpens) {
      if (!looks_.FinishLook(drive))
        return DriveCall::Critical(kCriticalDiskNotReady);
      const MountEntry& entry = table_.EntryOf(drive);
      MountWorker* worker = PrepareDriveCall(workers_, table_, drive, MountRequest::kDeviceLabel);
      if (worker == nullptr)
        return DriveCall::Critical(kCriticalDiskNotReady);
      std::snprintf(worker->request->device, sizeof worker->request->device, "%s",
                    entry.source.c_str());
      const DriveCall call = RunDriveCall(workers_, *worker);
      if (call.status != DriveCall::kOk)
        return call;
      label = worker->request->label;
    }
    state.label = DosLabelForm(label);
    state.labelKnown = true;
  }
  const std::string& label = state.label;
  if (label.empty())
    return DriveCall::Failed();
  record.attribute = kAttrVolumeLabel;
  record.size = 0;
  record.spaceTaken = 0;
  record.time = 0;
  record.date = 0;
  std::snprintf(record.name, sizeof record.name, "%s", label.c_str());
  return DriveCall::Ok();
}

bool HostPc::ListOfLists(FarPointer& list) {
  list = kListOfListsAddress;
  return true;
}

uint8_t HostPc::PeekByte(uint32_t linearAddress) {
  return linearAddress < memory_.size() ? memory_[linearAddress] : 0;
}

bool HostPc::DeviceParameters(int drive, uint8_t (&block)[40]) {
  if (table_.Present(drive) == nullptr || !drives_[drive].answers.deviceParams)
    return false;
  const uint16_t attributes = *drives_[drive].answers.deviceParams;
  block[1] = drives_[drive].answers.deviceType;
  block[2] = static_cast<uint8_t>(attributes & 0xFF);
  block[3] = static_cast<uint8_t>(attributes >> 8);
  block[7] = 0x00;  // bytes per sector of the parameter block: 512
  block[8] = 0x02;
  return true;
}

// The drive whose mount point is the longest one above the working directory; C: when the
// directory lies on no drive.
int HostPc::CurrentDrive() {
  Refresh();
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) == nullptr)
    return 2;
  const std::string_view directory = cwd;
  int best = 3;
  long bestLength = -1;
  for (int d = 1; d <= 26; ++d) {
    if (!table_.Drives()[d].present)
      continue;
    const std::string& point = table_.EntryOf(d).mountPoint;
    long length = -1;
    if (point == "/") {
      length = 0;
    } else if (directory.compare(0, point.size(), point) == 0 &&
               (directory.size() == point.size() || directory[point.size()] == '/')) {
      length = static_cast<long>(point.size());
    }
    if (length > bestLength) {
      best = d;
      bestLength = length;
    }
  }
  return best - 1;
}

int HostPc::ReadKey() {
  return screen_.ReadKey();
}

void HostPc::CdromDriveCheck(uint16_t cx, uint16_t& ax, uint16_t& bx) {
  bx = dos::kCdromExtensionSignature;
  const int drive = cx + 1;
  ax = (table_.Present(drive) != nullptr && drives_[drive].answers.cdrom) ? 0x5AD8 : 0;
}

void HostPc::GetCursor(int& row, int& column) {
  screen_.GetCursor(row, column);
}

void HostPc::SetCursor(int row, int column) {
  screen_.SetCursor(row, column);
}

uint16_t HostPc::EquipmentWord() {
  return 0x0020;  // 80 x 25 colour text screen
}

void HostPc::ReadTextScreen(uint16_t segment, uint8_t* bytes, size_t count) {
  if (segment == 0xB800) {
    screen_.Save(bytes, count);
    return;
  }
  std::memset(bytes, 0, count);
}

void HostPc::WriteTextScreen(uint16_t segment, const uint8_t* bytes, size_t count) {
  if (segment == 0xB800)
    screen_.Restore(bytes, count);
}

// This computer can always show a graphics screen somewhere: where, if anywhere, is the
// chosen display's matter (the terminal, a window, or memory).
bool HostPc::GraphicsAvailable() {
  return true;
}

unsigned HostPc::DriveType(int drive) {
  RefreshOnNewPass(PassLooks::kAskedDriveType, drive + 1);
  if (table_.Present(drive + 1) == nullptr)
    return kDriveUnknown;
  return drives_[drive + 1].answers.driveType;
}

// The system's CD audio device: the drive of the first optical mount, else the usual names.
uint32_t HostPc::CdAudioLengthMs() {
  Refresh();
  std::string device;
  for (int d = 1; d <= 26 && device.empty(); ++d) {
    if (!table_.Drives()[d].present || table_.Drives()[d].kind != HostKind::kOptical)
      continue;
    const std::string& source = table_.EntryOf(d).source;
    if (source.compare(0, 5, "/dev/") == 0)
      device = source;
  }
  if (device.empty())
    device = ::access("/dev/cdrom", F_OK) == 0 ? "/dev/cdrom" : "/dev/sr0";
  if (::access(device.c_str(), F_OK) != 0)
    return 0;
  MountWorker* worker = workers_.Claim(kCdAudioKey, MountWorkers::kLibrary);
  if (worker == nullptr)
    return 0;
  worker->request->op = MountRequest::kCdAudioLength;
  CopyMountPath(worker->request->path, device);
  return workers_.Run(*worker) ? worker->request->milliseconds : 0;
}

std::string HostPc::WindowsDirectory() {
  return std::string();  // the configuration folder
}

// Every call about a drive is made in a worker process: without one no drive can be asked.
std::string HostPc::TakeMachineFault() {
  const int error = workers_.TakeStartError();
  if (error == 0)
    return std::string();
  return std::string("cannot start a process to ask the drives: ") + std::strerror(error);
}

}  // namespace platform::host

#include "platform/host/host_machine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/base/file_text.h"
#include "platform/console/break_signal.h"
#include "platform/host/free_space_fit.h"
#include "platform/host/mount_errors.h"
#include "platform/host/mount_index.h"
#include "platform/host/sysfs_block.h"
#include "platform/host/unlisted_root.h"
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

// Mount points that do not fit are no drives (IsStorageMount), so nothing is cut here.
void CopyPath(char (&to)[kMaxMountPointBytes], const std::string& from) {
  std::snprintf(to, sizeof to, "%s", from.c_str());
}

// A file bind-mounted onto a file has a file for its mount point; the kernel mounts a folder
// only onto a folder, so the type of the mount point tells. It is read from what the kernel
// holds (AT_STATX_DONT_SYNC), and only where no server or driver could keep the answer waiting.
bool MountPointIsFile(const std::vector<MountEntry>& entries, const MountIndex& index, size_t i) {
  if (!MountPointAnswersAtOnce(entries, index, i))
    return false;
  struct statx facts {};
  return ::statx(AT_FDCWD, entries[i].mountPoint.c_str(),
                 AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, STATX_TYPE,
                 &facts) == 0 &&
         (facts.stx_mask & STATX_TYPE) != 0 && !S_ISDIR(facts.stx_mode);
}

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
    : settings_(std::move(settings)), workers_(settings_.timeoutMs) {
  mountInfoFd_ = ::open(settings_.mountInfoPath.c_str(), O_RDONLY | O_CLOEXEC);
  ownMountTable_ = settings_.mountInfoPath == HostSettings::kOwnMountTable;
  if (mountInfoFd_ < 0)
    mountInfoError_ = errno;
  // The worker starts first, so that its start overlaps the reading of the mount table.
  workers_.StartAhead();
  Load();
}

bool HostPc::MountTableOpen(std::string& error) const {
  if (mountInfoFd_ >= 0)
    return true;
  error = "the mount table " + settings_.mountInfoPath +
          " cannot be read: " + std::strerror(mountInfoError_);
  return false;
}

HostPc::~HostPc() {
  if (mountInfoFd_ >= 0)
    ::close(mountInfoFd_);
}

void HostPc::Load() {
  std::string text;
  if (mountInfoFd_ >= 0) {
    // Reading the open file to its end also tells the kernel which change we have seen.
    ::lseek(mountInfoFd_, 0, SEEK_SET);
    AppendUntilEnd(mountInfoFd_, text);
  }
  entries_ = ParseMountInfo(text);
  if (ownMountTable_)
    AddUnlistedRoot(entries_);
  drives_ = AssignDriveLetters(
      entries_, settings_.pins,
      [](unsigned major, unsigned minor) { return ReadBlockDeviceFacts(major, minor); },
      [this](const MountIndex& index, size_t i) { return MountPointIsFile(entries_, index, i); });
  std::array<uint16_t, 27> cdsFlags{};
  for (int d = 1; d <= 26; ++d) {
    answers_[d] = AnswersFor(drives_[d].kind);
    cdsFlags[d] = drives_[d].present ? answers_[d].cdsFlags : 0;
    labelKnown_[d] = false;
    labels_[d].clear();
    linksRead_[d] = false;
  }
  looks_.fill(DriveLook{});
  memory_ = BuildDosTables(cdsFlags, kDosMajor, 26);
}

void HostPc::Refresh() {
  if (mountInfoFd_ < 0)
    return;
  pollfd changed{mountInfoFd_, POLLPRI, 0};
  if (::poll(&changed, 1, 0) > 0 && (changed.revents & (POLLERR | POLLPRI)) != 0)
    Load();
}

void HostPc::RefreshOnNewPass(Asked call, int drive) {
  if (!planned_ && drive <= lastAsked_[call]) {
    // The other calls of the new pass are yet to come: asked next, they do not begin another.
    lastAsked_.fill(0);
    looks_.fill(DriveLook{});
    measured_.fill(false);
    Refresh();
  }
  lastAsked_[call] = drive;
}

void HostPc::BeginSurveyPass(const SurveyPlan& plan) {
  // A look asked ahead in the pass before that nobody waited for holds its worker until it is
  // done; it is waited for here (a live mount has answered long since, and the time limit counts
  // from its last progress), so that its mount is not taken for stuck.
  planned_ = false;
  for (int d = 1; d <= 26; ++d) FinishLook(d);
  planned_ = true;
  plan_ = plan;
  askedAhead_ = false;
  lastAsked_.fill(0);
  looks_.fill(DriveLook{});
  measured_.fill(false);
  Refresh();
}

void HostPc::AskAhead(int drive) {
  if (!planned_ || askedAhead_)
    return;
  askedAhead_ = true;
  const Question first =
      plan_.searchFirst ? Question{Question::kSearch, "*.*", 0} : Question{Question::kProbe};
  for (int d = drive + 1; d <= 26; ++d) {
    // A mount that is stuck is asked nothing: its own question finds it so.
    if (plan_.drives[d] && Present(d) != nullptr && !Holds(looks_[d]))
      BeginLook(d, first, 0);
  }
}

void HostPc::LookAtNext(int drive) {
  if (!planned_ || askedAhead_)
    return;
  const Question first =
      plan_.searchFirst ? Question{Question::kSearch, "*.*", 0} : Question{Question::kProbe};
  for (int d = drive + 1; d <= 26; ++d) {
    if (!plan_.drives[d] || Present(d) == nullptr)
      continue;
    if (!Holds(looks_[d]))
      BeginLook(d, first, 0);
    return;
  }
}

bool HostPc::AwaitLook(int drive, MountWorker& worker, uint32_t parts) {
  if (planned_ && !askedAhead_ && !workers_.AnsweredWithin(worker, parts, kPatienceNs) &&
      !BreakRequested()) {
    AskAhead(drive);
  }
  return workers_.Await(worker, parts);
}

void HostPc::EndSurveyPass() {
  planned_ = false;
  // The next call made outside a pass begins a new one, with the mount table read again.
  lastAsked_.fill(27);
}

const HostDrives& HostPc::Drives() {
  Refresh();
  return drives_;
}

const MountEntry* HostPc::MountOf(int drive) {
  const HostDrive* d = Present(drive);
  return d != nullptr ? &entries_[d->entry] : nullptr;
}

std::string HostPc::HostMountPoint(int drive) {
  const MountEntry* entry = MountOf(drive);
  return entry != nullptr ? entry->mountPoint : std::string();
}

const HostDrive* HostPc::Present(int drive) {
  if (drive < 1 || drive > 26 || !drives_[drive].present)
    return nullptr;
  return &drives_[drive];
}

MountWorker* HostPc::Prepare(int drive, MountRequest::Op op) {
  const MountEntry& entry = entries_[drives_[drive].entry];
  MountWorker* worker =
      workers_.Claim(entry.mountId, MountRequest::NeedsLibrary(op) ? MountWorkers::kLibrary
                                                                   : MountWorkers::kPlain);
  if (worker == nullptr)
    return nullptr;
  worker->request->op = op;
  NameMount(*worker->request, drive);
  return worker;
}

// The request names the mount point and the mount it must still lead to when the table is the
// kernel's; a table from elsewhere names mounts the kernel does not know.
void HostPc::NameMount(MountRequest& request, int drive) const {
  const MountEntry& entry = entries_[drives_[drive].entry];
  CopyPath(request.path, entry.mountPoint);
  request.mount =
      ownMountTable_ ? MountIdentity{entry.mountId, entry.major, entry.minor} : MountIdentity{};
}

DriveCall HostPc::Run(MountWorker& worker) {
  if (!workers_.Run(worker))
    return DriveCall::Critical(kCriticalDiskNotReady);
  if (worker.request->error != 0)
    return CallFailedWith(worker.request->error);
  return DriveCall::Ok();
}

int HostPc::DosMajorVersion() {
  return kDosMajor;
}
int HostPc::DosMinorVersion() {
  return kDosMinor;
}

bool HostPc::BlockDeviceAttributes(int drive, uint16_t& attributes) {
  RefreshOnNewPass(kAskedAttributes, drive);
  if (Present(drive) == nullptr)
    return false;
  attributes = answers_[drive].attributes;
  return true;
}

DriveCall HostPc::FreeSpace(int drive, FreeSpaceAnswer& answer) {
  RefreshOnNewPass(kAskedFreeSpace, drive);
  if (Present(drive) == nullptr)
    return DriveCall::Failed();
  const MountLook* look = Ask(drive, {Question::kFreeSpace}, MountLook::kFreeSpace);
  if (look == nullptr)
    return DriveCall::Critical(kCriticalDiskNotReady);
  measured_[drive] = true;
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
  if (Present(drive) == nullptr || name == nullptr)
    return DriveCall::Failed();
  if (attributes & kAttrVolumeLabel)
    return FindLabel(drive, record);
  const Question question{Question::kSearch, name, attributes};
  const MountLook* look = Ask(drive, question, MountLook::kListing);
  if (look == nullptr)
    return DriveCall::Critical(kCriticalDiskNotReady);
  if (!ListingAnswers(look->listing, attributes)) {
    if (!FinishLook(drive))
      return DriveCall::Critical(kCriticalDiskNotReady);
    return FindFirstInRoot(drive, name, attributes, record);
  }
  ListedSearch& search = listed_[nextListed_];
  const int index = nextListed_;
  nextListed_ = (nextListed_ + 1) % kListedSearches;
  search = ListedSearch{};
  search.look = looks_[drive];
  std::snprintf(search.name, sizeof search.name, "%s", name);
  search.attributes = attributes;
  int64_t modified = 0;
  const int error =
      NextListedMatch(look->listing, search.name, attributes, search.position, record, modified);
  if (error != 0)
    return CallFailedWith(error);
  SetDosDateAndTime(modified, record);
  search.serial = nextSerial_++;
  record.searchHandle = kListedHandle | static_cast<uint32_t>(index + 1);
  record.searchSerial = search.serial;
  record.nextIndex = static_cast<uint32_t>(drive);
  return DriveCall::Ok();
}

// A search of the live directory, in the worker, for what a listing does not answer.
DriveCall HostPc::FindFirstInRoot(int drive, const char* name, uint16_t attributes,
                                  FindRecord& record) {
  MountWorker* worker = Prepare(drive, MountRequest::kBeginSearch);
  if (worker == nullptr)
    return DriveCall::Critical(kCriticalDiskNotReady);
  const int slot = nextSearch_;
  nextSearch_ = (nextSearch_ + 1) % kSearchesPerWorker;
  std::snprintf(worker->request->name, sizeof worker->request->name, "%s", name);
  worker->request->attributes = attributes;
  worker->request->search = slot;
  // The slot's earlier search ends here, whatever this call comes to: a record of it must not go
  // on listing the root this search opens, even when the call runs out of time and answers later.
  worker->searchSerial[slot] = 0;
  const DriveCall call = Run(*worker);
  if (call.status != DriveCall::kOk)
    return call;
  const uint32_t serial = nextSerial_++;
  worker->searchSerial[slot] = serial;
  const FindRecord& found = worker->request->record;
  record.attribute = found.attribute;
  SetDosDateAndTime(worker->request->modified, record);
  record.size = found.size;
  record.spaceTaken = found.spaceTaken;
  std::memcpy(record.name, found.name, sizeof record.name);
  record.searchHandle =
      static_cast<uint32_t>(workers_.IndexOf(*worker) * kSearchesPerWorker + slot + 1);
  record.searchSerial = serial;
  record.nextIndex = static_cast<uint32_t>(drive);
  return DriveCall::Ok();
}

DriveCall HostPc::FindNext(FindRecord& record) {
  if (record.searchHandle == 0)
    return DriveCall::Failed();
  if (record.searchHandle & kListedHandle) {
    const uint32_t index = (record.searchHandle & ~kListedHandle) - 1;
    if (index >= listed_.size())
      return DriveCall::Failed();
    ListedSearch& search = listed_[index];
    if (search.serial == 0 || search.serial != record.searchSerial || !Holds(search.look))
      return DriveCall::Failed();
    int64_t modified = 0;
    const int error =
        NextListedMatch(search.look.worker->looks[search.look.slot].listing, search.name,
                        search.attributes, search.position, record, modified);
    if (error != 0) {
      search.serial = 0;
      return CallFailedWith(error);
    }
    SetDosDateAndTime(modified, record);
    return DriveCall::Ok();
  }
  const int index = static_cast<int>((record.searchHandle - 1) / kSearchesPerWorker);
  const int slot = static_cast<int>((record.searchHandle - 1) % kSearchesPerWorker);
  const int drive = static_cast<int>(record.nextIndex);
  if (Present(drive) == nullptr)
    return DriveCall::Failed();
  const int key = entries_[drives_[drive].entry].mountId;
  if (workers_.Stuck(key))
    return DriveCall::Critical(kCriticalDiskNotReady);
  // The search lives in the worker that began it; one held by another mount's stuck call ends.
  MountWorker* worker = workers_.ClaimWorker(index, key);
  if (worker == nullptr || worker->searchSerial[slot] == 0 ||
      worker->searchSerial[slot] != record.searchSerial) {
    return DriveCall::Failed();
  }
  worker->request->op = MountRequest::kNextMatch;
  worker->request->search = slot;
  const DriveCall call = Run(*worker);
  if (call.status != DriveCall::kOk) {
    if (call.status == DriveCall::kFailed)
      worker->searchSerial[slot] = 0;
    return call;
  }
  const FindRecord& found = worker->request->record;
  record.attribute = found.attribute;
  SetDosDateAndTime(worker->request->modified, record);
  record.size = found.size;
  record.spaceTaken = found.spaceTaken;
  std::memcpy(record.name, found.name, sizeof record.name);
  return DriveCall::Ok();
}

// The label search reads the root, as DOS did: a root that does not answer is a critical error,
// one that cannot be read gives no label. Labels are found once for each reading of the mount
// table: in udev's links where the system has them, else in the device's superblock. The look
// that opens the root also finds out whether the device opens at all; only then is it read,
// with libblkid, in a library worker.
DriveCall HostPc::FindLabel(int drive, FindRecord& record) {
  const bool probeDevice = ProbesDevice(drive);
  const MountLook* look =
      Ask(drive, {Question::kProbe}, MountLook::kRoot | (probeDevice ? MountLook::kDevice : 0));
  if (look == nullptr)
    return DriveCall::Critical(kCriticalDiskNotReady);
  if (look->rootError != 0)
    return CallFailedWith(look->rootError);
  if (!labelKnown_[drive]) {
    std::string label = linkLabels_[drive];
    if (probeDevice && look->deviceOpens) {
      if (!FinishLook(drive))
        return DriveCall::Critical(kCriticalDiskNotReady);
      const MountEntry& entry = entries_[drives_[drive].entry];
      MountWorker* worker = Prepare(drive, MountRequest::kDeviceLabel);
      if (worker == nullptr)
        return DriveCall::Critical(kCriticalDiskNotReady);
      std::snprintf(worker->request->device, sizeof worker->request->device, "%s",
                    entry.source.c_str());
      const DriveCall call = Run(*worker);
      if (call.status != DriveCall::kOk)
        return call;
      label = worker->request->label;
    }
    labels_[drive] = DosLabelForm(label);
    labelKnown_[drive] = true;
  }
  const std::string& label = labels_[drive];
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

bool HostPc::ProbesDevice(int drive) {
  if (labelKnown_[drive])
    return false;
  const MountEntry& entry = entries_[drives_[drive].entry];
  if (!linksRead_[drive]) {
    linkLabels_[drive] = LabelFromLinks(entry);
    linksRead_[drive] = true;
  }
  static const bool haveLinks =
      ::access("/dev/disk/by-label", F_OK) == 0 || ::access("/dev/disk/by-uuid", F_OK) == 0;
  return linkLabels_[drive].empty() && !haveLinks && entry.source.compare(0, 5, "/dev/") == 0 &&
         entry.source.size() < sizeof MountRequest::device;
}

bool HostPc::Holds(const DriveLook& look) {
  return look.worker != nullptr && look.worker->pid > 0 &&
         look.worker->looks[look.slot].serial == look.serial;
}

bool HostPc::AskedBefore(DriveLook& look, const Question& question) {
  bool before = false;
  switch (question.kind) {
    case Question::kProbe:
      before = look.probed;
      look.probed = true;
      break;
    case Question::kFreeSpace:
      before = look.measured;
      look.measured = true;
      break;
    case Question::kSearch:
      for (int i = 0; i < look.searchCount && !before; ++i) {
        before = look.searchAttributes[i] == question.attributes &&
                 std::strcmp(look.searchNames[i], question.name) == 0;
      }
      if (!before && look.searchCount == DriveLook::kSearches)
        before = true;  // no room to note it: taken for a question asked before
      if (!before) {
        std::snprintf(look.searchNames[look.searchCount], sizeof look.searchNames[0], "%s",
                      question.name);
        look.searchAttributes[look.searchCount++] = question.attributes;
      }
      break;
  }
  return before;
}

// The parts of a new look: those the question needs first, then those the survey asks next of
// a drive it found answering. A search comes first from the DOS edition, which then asks the
// free space and the label; the window's survey asks the label first, then the free space.
bool HostPc::BeginLook(int drive, const Question& question, uint8_t parts) {
  const MountEntry& entry = entries_[drives_[drive].entry];
  MountWorker* worker = workers_.Claim(entry.mountId);
  if (worker == nullptr)
    return false;
  const bool device = (parts & MountLook::kDevice) != 0 || ProbesDevice(drive);
  uint8_t order[4] = {};
  int count = 0;
  switch (question.kind) {
    case Question::kSearch:
      order[count++] = MountLook::kRoot;
      order[count++] = MountLook::kListing;
      order[count++] = MountLook::kFreeSpace;
      if (device)
        order[count++] = MountLook::kDevice;
      break;
    case Question::kProbe:
      order[count++] = MountLook::kRoot;
      if (device)
        order[count++] = MountLook::kDevice;
      // The window measures a drive after its first label look; a second one, when it reads
      // what it knows of a drive that came, is followed by the searches for volume files.
      order[count++] = measured_[drive] ? MountLook::kListing : MountLook::kFreeSpace;
      break;
    case Question::kFreeSpace:
      order[count++] = MountLook::kFreeSpace;
      break;
  }
  DriveLook look;
  look.worker = worker;
  look.slot = nextLook_;
  nextLook_ = (nextLook_ + 1) % kLooksPerWorker;
  look.serial = nextLookSerial_++;
  for (int i = 0; i < count; ++i) look.posted |= order[i];
  MountRequest& request = *worker->request;
  request.op = MountRequest::kLook;
  request.look = look.slot;
  std::memcpy(request.parts, order, sizeof request.parts);
  NameMount(request, drive);
  if (device)
    std::snprintf(request.device, sizeof request.device, "%s", entry.source.c_str());
  worker->looks[look.slot].serial = look.serial;
  workers_.Post(*worker);
  looks_[drive] = look;
  return true;
}

bool HostPc::FinishLook(int drive) {
  DriveLook& look = looks_[drive];
  // A worker that has gone on to another drive's look is done with this one.
  if (!Holds(look) || !look.worker->busy ||
      look.worker->key != entries_[drives_[drive].entry].mountId) {
    return true;
  }
  if (AwaitLook(drive, *look.worker, MountWorkers::kWholeRequest))
    return true;
  looks_[drive] = DriveLook{};
  return false;
}

const MountLook* HostPc::Ask(int drive, const Question& question, uint8_t parts) {
  DriveLook* look = &looks_[drive];
  if (!Holds(*look) || AskedBefore(*look, question)) {
    // The look before it may still be taking parts nobody asked for yet; its worker is the
    // mount's until it is done.
    if (!FinishLook(drive) || !BeginLook(drive, question, parts))
      return nullptr;
    look = &looks_[drive];
    AskedBefore(*look, question);
  } else if ((look->posted & parts) != parts) {
    // Parts not asked of the look yet: asked of the same worker, once it is done with the others.
    const uint8_t missing = parts & ~look->posted;
    if (!FinishLook(drive))
      return nullptr;
    const int key = entries_[drives_[drive].entry].mountId;
    MountWorker* worker = workers_.ClaimWorker(workers_.IndexOf(*look->worker), key);
    if (worker == nullptr) {
      // The look's worker has gone on to the next drive: a new look, in another.
      if (workers_.Stuck(key) || !BeginLook(drive, question, parts))
        return nullptr;
      look = &looks_[drive];
      AskedBefore(*look, question);
      return AwaitLook(drive, *look->worker, parts) ? &look->worker->looks[look->slot]
                                                    : (looks_[drive] = DriveLook{}, nullptr);
    }
    MountRequest& request = *worker->request;
    request.op = MountRequest::kLook;
    request.look = look->slot;
    int count = 0;
    std::memset(request.parts, 0, sizeof request.parts);
    for (const uint8_t part :
         {MountLook::kRoot, MountLook::kListing, MountLook::kDevice, MountLook::kFreeSpace}) {
      if (missing & part)
        request.parts[count++] = part;
    }
    NameMount(request, drive);
    if (missing & MountLook::kDevice)
      std::snprintf(request.device, sizeof request.device, "%s",
                    entries_[drives_[drive].entry].source.c_str());
    look->posted |= missing;
    workers_.Post(*worker);
  }
  MountWorker& worker = *look->worker;
  // A worker that has gone on to another drive's look took every part of this one first.
  const bool current = worker.key == entries_[drives_[drive].entry].mountId;
  if (current && !AwaitLook(drive, worker, parts)) {
    looks_[drive] = DriveLook{};
    return nullptr;
  }
  const MountLook* taken = &worker.looks[look->slot];
  if (current && !worker.busy)
    LookAtNext(drive);
  return taken;
}

bool HostPc::ListOfLists(FarPointer& list) {
  list = kListOfListsAddress;
  return true;
}

uint8_t HostPc::PeekByte(uint32_t linearAddress) {
  return linearAddress < memory_.size() ? memory_[linearAddress] : 0;
}

bool HostPc::DeviceParameters(int drive, uint8_t (&block)[40]) {
  if (Present(drive) == nullptr || !answers_[drive].deviceParams)
    return false;
  const uint16_t attributes = *answers_[drive].deviceParams;
  block[1] = answers_[drive].deviceType;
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
    if (!drives_[d].present)
      continue;
    const std::string& point = entries_[drives_[d].entry].mountPoint;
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
  ax = (Present(drive) != nullptr && answers_[drive].cdrom) ? 0x5AD8 : 0;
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
  RefreshOnNewPass(kAskedDriveType, drive + 1);
  if (Present(drive + 1) == nullptr)
    return kDriveUnknown;
  return answers_[drive + 1].driveType;
}

// The system's CD audio device: the drive of the first optical mount, else the usual names.
uint32_t HostPc::CdAudioLengthMs() {
  Refresh();
  std::string device;
  for (int d = 1; d <= 26 && device.empty(); ++d) {
    if (!drives_[d].present || drives_[d].kind != HostKind::kOptical)
      continue;
    const std::string& source = entries_[drives_[d].entry].source;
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
  CopyPath(worker->request->path, device);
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

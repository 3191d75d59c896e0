/*
 * Answers the calls of a Pc from one SimMachine value held in memory instead of real drives and
 * hardware. The constructor lays out DOS's memory once, and PeekByte reads from it afterwards.
 * Calls about a drive look it up with Find, and those that model a slow drive then go through
 * Wait, which spends the delay and tells whether it passed the time limit. Some answers change
 * state for the next call: FreeSpace moves the cluster counts, FindFirst and FindNext share a ring
 * of search slots, and ReadKey uses up the scripted keys.
 */
#include "platform/simulated/simulated_pc.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/console/break_signal.h"
#include "platform/console/console.h"
#include "platform/machine/dos_names.h"
#include "platform/machine/dos_tables.h"
#include "platform/machine/pc.h"

namespace platform {

// Either case works: 'c' and 'C' both give index 3. The letter must be A to Z, as the index is not
// checked. The reference points into this machine's own array, so it lasts no longer than the
// machine.
SimDrive& SimMachine::Drive(char letter) {
  SimDrive& drive = drives[std::toupper(static_cast<unsigned char>(letter)) - 'A' + 1];
  drive.exists = true;
  return drive;
}

// The tables are built only here, so later changes through Machine() to the CDS flags, the DOS
// version or lastDrive do not show in what PeekByte reads.
SimulatedPc::SimulatedPc(SimMachine machine) : machine_(std::move(machine)) {
  BuildDosMemory();
}

void SimulatedPc::BuildDosMemory() {
  std::array<uint16_t, 27> cdsFlags{};
  for (int d = 1; d <= 26; ++d) {
    if (machine_.drives[d].exists)
      cdsFlags[d] = machine_.drives[d].cdsFlags;
  }
  memory_ = BuildDosTables(cdsFlags, machine_.dosMajor, machine_.lastDrive);
}

// Takes drive numbers from 1 = A:, so callers that count from 0 add 1 first. Slot 0 of the array
// is never returned.
SimDrive* SimulatedPc::Find(int drive) {
  if (drive < 1 || drive > 26 || !machine_.drives[drive].exists)
    return nullptr;
  return &machine_.drives[drive];
}

// With a limit of 2000 ms, a delay of 500 sleeps 500 and succeeds, while one of 3000 sleeps 2000
// and returns false. A delay equal to the limit still succeeds.
bool SimulatedPc::Wait(const SimDrive& drive) {
  if (drive.delayMs == 0)
    return true;
  if (drive.delayMs <= machine_.callTimeoutMs) {
    SleepUnlessBreak(drive.delayMs);
    return true;
  }
  SleepUnlessBreak(machine_.callTimeoutMs);
  return false;
}

int SimulatedPc::DosMajorVersion() {
  return machine_.dosMajor;
}
int SimulatedPc::DosMinorVersion() {
  return machine_.dosMinor;
}

bool SimulatedPc::BlockDeviceAttributes(int drive, uint16_t& attributes) {
  SimDrive* d = Find(drive);
  if (d == nullptr || !d->attributes)
    return false;
  // The result is not used: this call can only answer or fail, so a drive over the limit costs the
  // limit and still answers.
  Wait(*d);
  attributes = *d->attributes;
  return true;
}

DriveCall SimulatedPc::FreeSpace(int drive, FreeSpaceAnswer& answer) {
  SimDrive* d = Find(drive);
  if (d == nullptr)
    return DriveCall::Failed();
  // Only a disk fault stops this call; a drive with a device fault still reports its space and
  // fails in FindFirst.
  if (!Wait(*d) || d->criticalError == SimDrive::Fault::kDisk) {
    return DriveCall::Critical(kCriticalDiskNotReady);
  }
  if (d->freeSpaceFails)
    return DriveCall::Failed();
  answer.sectorsPerCluster = d->sectorsPerCluster;
  answer.availableClusters = d->freeClusters;
  answer.bytesPerSector = d->bytesPerSector;
  answer.totalClusters = d->totalClusters;
  // The answer is already filled in, so a change made from here on shows at the next call. A
  // pending resize takes the place of the step.
  if (!d->resizes.empty()) {
    d->totalClusters = d->resizes.front().totalClusters;
    d->freeClusters = d->resizes.front().freeClusters;
    d->resizes.erase(d->resizes.begin());
  } else if (d->freeStep != 0) {
    // Added in 64 bits so that going below 0 or past the 32-bit range is seen instead of wrapping.
    // At a bound the step turns round: with 1,249,000 of 1,250,000 clusters free and a step of
    // 1,525, the sum is too large, so the count drops to 1,247,475.
    const int64_t next = int64_t{d->freeClusters} + d->freeStep;
    if (next < 0 || next > int64_t{d->totalClusters})
      d->freeStep = -d->freeStep;
    const int64_t stepped = int64_t{d->freeClusters} + d->freeStep;
    // A step too large for the drive in both directions leaves the free count as it is.
    if (stepped >= 0 && stepped <= int64_t{d->totalClusters}) {
      d->freeClusters = static_cast<uint32_t>(stepped);
    }
  }
  return DriveCall::Ok();
}

DriveCall SimulatedPc::FindFirst(const char* pattern, uint16_t attributes, FindRecord& record) {
  // Cleared before any check, so FindNext refuses the record of a search that failed to start.
  record.searchHandle = 0;
  const int drive = DriveOfSearchPattern(pattern);
  SimDrive* d = Find(drive);
  if (d == nullptr)
    return DriveCall::Failed();
  if (!Wait(*d))
    return DriveCall::Critical(kCriticalDiskNotReady);
  if (d->criticalError == SimDrive::Fault::kDisk)
    return DriveCall::Critical(kCriticalDiskNotReady);
  if (d->criticalError == SimDrive::Fault::kDevice)
    return DriveCall::Critical(kCriticalDeviceError);
  const char* name = pattern + 2;
  if (*name == '\\')
    ++name;
  // The length test is what makes the strcpy below fit: 12 characters, as in ABCDEFGH.IJK, plus
  // the ending zero fill the 13 bytes.
  if (std::strchr(name, '\\') != nullptr || std::strlen(name) >= sizeof Search::pattern) {
    return DriveCall::Failed();  // only the root directory holds files here
  }
  // Serial 1 takes slot 1 and so handle 2. Serial 17 takes the same slot, and from then on the
  // first record no longer matches its serial.
  const uint32_t serial = nextSerial_++;
  const size_t slot = serial % searches_.size();
  Search& search = searches_[slot];
  search.serial = serial;
  search.drive = drive;
  std::strcpy(search.pattern, name);
  search.attributes = attributes;
  record.searchHandle = static_cast<uint32_t>(slot + 1);
  record.searchSerial = serial;
  record.nextIndex = 0;
  return NextMatch(record);
}

DriveCall SimulatedPc::FindNext(FindRecord& record) {
  if (record.searchHandle == 0 || record.searchHandle > searches_.size())
    return DriveCall::Failed();
  const Search& search = searches_[record.searchHandle - 1];
  if (search.serial != record.searchSerial)
    return DriveCall::Failed();
  SimDrive* d = Find(search.drive);
  if (d == nullptr)
    return DriveCall::Failed();
  if (!Wait(*d))
    return DriveCall::Critical(kCriticalDiskNotReady);
  return NextMatch(record);
}

// Entries of a root are the volume label (index 0) and then the files. A mask with the label
// bit finds the label only; other masks find ordinary files and those whose hidden, system or
// directory bits the mask includes.
DriveCall SimulatedPc::NextMatch(FindRecord& record) {
  const Search& search = searches_[record.searchHandle - 1];
  const SimDrive& drive = machine_.drives[search.drive];
  if (search.attributes & kAttrVolumeLabel) {
    if (record.nextIndex == 0 && drive.label && !drive.label->empty()) {
      // Moves past the label, so a FindNext on the same search ends instead of finding it again.
      record.nextIndex = 1;
      record.attribute = kAttrVolumeLabel;
      record.size = 0;
      record.spaceTaken = 0;
      std::snprintf(record.name, sizeof record.name, "%s", drive.label->c_str());
      return DriveCall::Ok();
    }
    return DriveCall::Failed();
  }
  const uint8_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
  while (record.nextIndex < drive.files.size()) {
    // The index advances before the tests, so the next call resumes after this file whether it
    // matched or not.
    const SimFile& file = drive.files[record.nextIndex++];
    // Keeps the special bits that the file has and the search did not ask for. A hidden file is
    // skipped when the search attributes are 0; an archive bit never hides a file.
    if ((file.attribute & special & ~search.attributes) != 0)
      continue;
    if (!DosNameMatches(search.pattern, file.name.c_str()))
      continue;
    record.attribute = file.attribute;
    record.size = file.size;
    record.spaceTaken = file.size;
    std::snprintf(record.name, sizeof record.name, "%s", file.name.c_str());
    return DriveCall::Ok();
  }
  return DriveCall::Failed();
}

bool SimulatedPc::ListOfLists(FarPointer& list) {
  if (!machine_.listOfLists)
    return false;
  list = kListOfListsAddress;
  return true;
}

uint8_t SimulatedPc::PeekByte(uint32_t linearAddress) {
  return linearAddress < memory_.size() ? memory_[linearAddress] : 0;
}

bool SimulatedPc::DeviceParameters(int drive, uint8_t (&block)[40]) {
  SimDrive* d = Find(drive);
  if (d == nullptr || !d->deviceParams)
    return false;
  Wait(*d);
  // Only the word at offset 2 is written, low byte first: 0x0001 gives 01 00. The other bytes stay
  // as the caller left them.
  block[2] = static_cast<uint8_t>(*d->deviceParams & 0xFF);
  block[3] = static_cast<uint8_t>(*d->deviceParams >> 8);
  return true;
}

int SimulatedPc::CurrentDrive() {
  return machine_.currentDrive - 1;
}

int SimulatedPc::ReadKey() {
  if (keyPosition_ < machine_.keys.size()) {
    // The cast keeps bytes above 127 positive, apart from the -1 that means no key.
    return static_cast<unsigned char>(machine_.keys[keyPosition_++]);
  }
  unsigned char key = 0;
  while (!BreakRequested()) {
    const ssize_t got = ::read(STDIN_FILENO, &key, 1);
    if (got == 1)
      return key;
    if (got < 0 && errno == EINTR)
      continue;  // a signal, perhaps Ctrl-C: the loop looks at the break request
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd input{STDIN_FILENO, POLLIN, 0};
      ::poll(&input, 1, 50);  // non-blocking input: wait for a key without spinning
      continue;
    }
    return -1;  // no keyboard behind standard input, or one that cannot be read
  }
  return -1;
}

void SimulatedPc::CdromDriveCheck(uint16_t cx, uint16_t& ax, uint16_t& bx) {
  if (!machine_.cdromExtension)
    return;  // no handler: the registers come back as they went in
  bx = dos::kCdromExtensionSignature;
  // CX counts drives from 0, so H: arrives as 7 and is looked up as 8. BX carries the signature
  // even when the drive is not a CD-ROM.
  const SimDrive* d = Find(cx + 1);
  ax = (d != nullptr && d->cdrom) ? 0x5AD8 : 0;
}

void SimulatedPc::GetCursor(int& row, int& column) {
  row = cursorRow_;
  column = cursorColumn_;
}

void SimulatedPc::SetCursor(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}

uint16_t SimulatedPc::EquipmentWord() {
  return machine_.monochrome ? 0x0030 : 0x0020;
}

void SimulatedPc::ReadTextScreen(uint16_t segment, uint8_t* bytes, size_t count) {
  const uint16_t own = machine_.monochrome ? 0xB000 : 0xB800;
  if (segment == own) {
    ConsoleSaveTerminalCursor();
    terminalCursorSaved_ = true;
  }
  // Another segment, or bytes past the 4000 of the screen, read as 0, so the caller's whole buffer
  // is filled.
  for (size_t i = 0; i < count; ++i)
    bytes[i] = (segment == own && i < screen_.size()) ? screen_[i] : 0;
}

void SimulatedPc::WriteTextScreen(uint16_t segment, const uint8_t* bytes, size_t count) {
  const uint16_t own = machine_.monochrome ? 0xB000 : 0xB800;
  if (segment != own)
    return;
  for (size_t i = 0; i < count && i < screen_.size(); ++i) screen_[i] = bytes[i];
  if (terminalCursorSaved_)
    ConsoleRestoreTerminalCursor();
}

bool SimulatedPc::GraphicsAvailable() {
  return machine_.graphics;
}

// Counts drives from 0. Removable is tested first; after that a clear 0x0800 bit means remote, so
// attributes 0x1000 answer remote and 0x0842 fixed.
unsigned SimulatedPc::DriveType(int drive) {
  const SimDrive* d = Find(drive + 1);
  if (d == nullptr || !d->attributes)
    return kDriveUnknown;
  if (d->removable)
    return kDriveRemovable;
  if ((*d->attributes & 0x0800) == 0)
    return kDriveRemote;
  return kDriveFixed;
}

uint32_t SimulatedPc::CdAudioLengthMs() {
  return machine_.cdAudioLengthMs;
}

std::string SimulatedPc::WindowsDirectory() {
  return machine_.windowsDir;
}

}  // namespace platform

/*
 * Answers DOS and BIOS style calls by passing them to the machine that CurrentPc() returns. Most
 * DOS calls run CheckBreak before the machine is asked and again once it has answered; memory
 * reads, version numbers, the CD-ROM check and the bios calls skip it. Drive calls that return a
 * DriveCall go through Settle, which tells the installed critical error handler and reduces the
 * outcome to success or failure. That handler and the key reader are shared by the whole process,
 * and null means none is installed.
 */
#include "platform/dos/dos.h"

#include "platform/machine/current/current_pc.h"

namespace dos {
namespace {

CriticalErrorHandler criticalHandler = nullptr;
KeyReader keyReader = nullptr;

platform::Pc& Machine() {
  return platform::CurrentPc();
}

// A critical error goes to the int 24h handler; whatever it answers, the call fails.
bool Settle(platform::DriveCall call) {
  if (call.status == platform::DriveCall::kCriticalError && criticalHandler != nullptr) {
    criticalHandler(call.errorWord);
  }
  CheckBreak();
  return call.status == platform::DriveCall::kOk;
}

int SearchResult(platform::DriveCall call) {
  // Every failure that is not critical becomes kErrorNoMoreFiles, so a search loop ends on it as
  // on the last match.
  const bool critical = call.status == platform::DriveCall::kCriticalError;
  if (Settle(call))
    return 0;
  return critical ? kErrorFailOnInt24 : kErrorNoMoreFiles;
}

}  // namespace

void SetCriticalErrorHandler(CriticalErrorHandler handler) {
  criticalHandler = handler;
}

bool IoctlBlockDeviceRemote(uint8_t drive, uint16_t* dx) {
  CheckBreak();
  uint16_t attributes = 0;
  const bool ok = Machine().BlockDeviceAttributes(drive, attributes);
  if (ok)
    *dx = attributes;
  CheckBreak();
  return ok;
}

// Returns sectors per cluster, or 0xFFFF on failure, when *answer keeps its old contents.
uint32_t GetDiskFreeSpace(uint8_t drive, FreeSpaceAnswer* answer) {
  CheckBreak();
  FreeSpaceAnswer got;
  if (!Settle(Machine().FreeSpace(drive, got)))
    return 0xFFFF;
  *answer = got;
  return got.sectorsPerCluster;
}

int FindFirst(const char* pattern, uint16_t attributes, FindRecord* record) {
  CheckBreak();
  return SearchResult(Machine().FindFirst(pattern, attributes, *record));
}

int FindNext(FindRecord* record) {
  CheckBreak();
  return SearchResult(Machine().FindNext(*record));
}

bool GetListOfLists(FarPointer* list) {
  CheckBreak();
  const bool ok = Machine().ListOfLists(*list);
  CheckBreak();
  return ok;
}

uint8_t PeekByte(FarPointer at) {
  return Machine().PeekByte(at.Linear());
}

uint16_t PeekWord(FarPointer at) {
  // Low byte first: 0x34 followed by 0x12 reads as 0x1234.
  return static_cast<uint16_t>(PeekByte(at) | (PeekByte(Offset(at, 1)) << 8));
}

FarPointer PeekFarPointer(FarPointer at) {
  FarPointer result;
  // The offset word lies before the segment word: bytes 78 56 34 12 give 1234:5678.
  result.offset = PeekWord(at);
  result.segment = PeekWord(Offset(at, 2));
  return result;
}

FarPointer Offset(FarPointer at, uint32_t bytes) {
  // Normalised so that offsets beyond 64 KiB stay addressable, as a huge pointer would.
  const uint32_t linear = at.Linear() + bytes;
  // Linear 0x12345 becomes 1234:0005. The segment keeps 16 bits, so linear 0x100000 comes out as
  // 0000:0000.
  return FarPointer{static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 0xF)};
}

bool GetDeviceParameters(uint8_t drive, uint8_t (&block)[40]) {
  CheckBreak();
  const bool ok = Machine().DeviceParameters(drive, block);
  CheckBreak();
  return ok;
}

uint8_t GetCurrentDrive() {
  CheckBreak();
  return static_cast<uint8_t>(Machine().CurrentDrive());
}

void SetKeyReader(KeyReader reader) {
  keyReader = reader;
}

int ReadKeyNoEcho() {
  CheckBreak();
  // An installed reader replaces the machine's keyboard entirely; setting null brings it back.
  const int key = keyReader != nullptr ? keyReader() : Machine().ReadKey();
  CheckBreak();
  return key;
}

void CdromDriveCheck(uint16_t cx, uint16_t* ax, uint16_t* bx) {
  // If the machine changes neither value, the caller gets 0x150B and 0.
  uint16_t a = 0x150B;
  uint16_t b = 0;
  Machine().CdromDriveCheck(cx, a, b);
  *ax = a;
  *bx = b;
}

int MajorVersion() {
  return Machine().DosMajorVersion();
}
int MinorVersion() {
  return Machine().DosMinorVersion();
}

}  // namespace dos

namespace bios {

void GetCursorPosition(uint8_t* row, uint8_t* column) {
  int r = 0;
  int c = 0;
  platform::CurrentPc().GetCursor(r, c);
  *row = static_cast<uint8_t>(r);
  *column = static_cast<uint8_t>(c);
}

void SetCursorPosition(uint8_t row, uint8_t column) {
  platform::CurrentPc().SetCursor(row, column);
}

uint16_t EquipmentList() {
  return platform::CurrentPc().EquipmentWord();
}

// The buffer must hold `count` bytes, as only its bare pointer is passed on.
void ReadTextScreen(uint16_t segment, uint8_t* bytes, size_t count) {
  platform::CurrentPc().ReadTextScreen(segment, bytes, count);
}

void WriteTextScreen(uint16_t segment, const uint8_t* bytes, size_t count) {
  platform::CurrentPc().WriteTextScreen(segment, bytes, count);
}

}  // namespace bios

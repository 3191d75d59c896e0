// The machine behind both editions: the answers that DOS, the BIOS, the CD-ROM extension and
// Windows give about drives. One implementation simulates a PC (built in code or read from a
// machine file); another answers from this computer's mounts. The logic never calls a Pc directly:
// it goes through the DOS-shaped front end in dos.h and the Windows services in kernel.h and
// mmsystem.h, which add the critical-error and Ctrl-Break handling that DOS puts around each call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Free-space answer of int 21h AH = 36h: AX, BX, CX, DX. The fields are 32 bits wide, as later DOS
// versions answer for large drives; a drive that fits the 16-bit answer gives the same values.
struct FreeSpaceAnswer {
  uint32_t sectorsPerCluster = 0;  // AX
  uint32_t availableClusters = 0;  // BX
  uint32_t bytesPerSector = 0;     // CX
  uint32_t totalClusters = 0;      // DX
};

// The disk transfer area of a directory search: the machine's own search state, then the entry
// found. The size is 64 bits wide so that large files on this computer's drives are not wrapped.
struct FindRecord {
  uint32_t searchHandle = 0;  // the machine's search state; 0: no search under way
  uint32_t searchSerial = 0;
  uint32_t nextIndex = 0;
  uint8_t attribute = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint64_t size = 0;
  // The bytes the file takes on its drive: its size on a DOS disk; on this computer the space
  // allocated to it, never more than its size (a sparse file takes less, an empty one none).
  uint64_t spaceTaken = 0;
  char name[13] = {};  // 8.3 name, zero-terminated
};

// DOS file attributes used as search masks.
inline constexpr uint16_t kAttrReadOnly = 0x01;
inline constexpr uint16_t kAttrHidden = 0x02;
inline constexpr uint16_t kAttrSystem = 0x04;
inline constexpr uint16_t kAttrVolumeLabel = 0x08;
inline constexpr uint16_t kAttrDirectory = 0x10;
inline constexpr uint16_t kAttrArchive = 0x20;

struct FarPointer {
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint32_t Linear() const { return (uint32_t{segment} << 4) + offset; }
};

// How a call that touches a drive ended. A critical error is what DOS would hand to the int 24h
// handler: its AX word (bit 15 clear: a disk error, such as no medium or not ready).
struct DriveCall {
  enum Status { kOk, kFailed, kCriticalError };
  Status status = kOk;
  uint16_t errorWord = 0;
  static DriveCall Ok() { return {kOk, 0}; }
  static DriveCall Failed() { return {kFailed, 0}; }
  static DriveCall Critical(uint16_t word) { return {kCriticalError, word}; }
};

// Error words for critical errors: drive not ready on a disk, and a character-device error.
inline constexpr uint16_t kCriticalDiskNotReady = 0x0002;
inline constexpr uint16_t kCriticalDeviceError = 0x8002;

// GetDriveType answers.
inline constexpr unsigned kDriveUnknown = 0;
inline constexpr unsigned kDriveNoRootDir = 1;
inline constexpr unsigned kDriveRemovable = 2;
inline constexpr unsigned kDriveFixed = 3;
inline constexpr unsigned kDriveRemote = 4;

// What a survey pass is about to ask: the drives (index 1 = A: to 26 = Z:), which it asks in
// letter order, and whether its first question about each is a search of the root (else the
// volume label).
struct SurveyPlan {
  bool drives[27] = {};
  bool searchFirst = false;
};

class Pc {
 public:
  virtual ~Pc() = default;

  // --- DOS, int 21h -------------------------------------------------------------------------
  // The DOS version, major and minor (6.22 gives 6 and 22).
  virtual int DosMajorVersion() = 0;
  virtual int DosMinorVersion() = 0;
  // AX = 4409h, BL = drive (1 = A:): false when the call fails (carry set), else the attribute
  // word.
  virtual bool BlockDeviceAttributes(int drive, uint16_t& attributes) = 0;
  // AH = 36h, DL = drive (1 = A:).
  virtual DriveCall FreeSpace(int drive, FreeSpaceAnswer& answer) = 0;
  // AH = 4Eh and 4Fh. kFailed means no (more) match.
  virtual DriveCall FindFirst(const char* pattern, uint16_t attributes, FindRecord& record) = 0;
  virtual DriveCall FindNext(FindRecord& record) = 0;
  // AH = 52h: false when the call fails (carry set), else the address of the list of lists.
  virtual bool ListOfLists(FarPointer& list) = 0;
  // A byte of DOS's memory; addresses outside every structure read as 0.
  virtual uint8_t PeekByte(uint32_t linearAddress) = 0;
  // AX = 440Dh, CX = 0860h, BL = drive: false when the call fails, else the 40-byte block.
  virtual bool DeviceParameters(int drive, uint8_t (&block)[40]) = 0;
  // AH = 19h: the current drive, 0 = A:.
  virtual int CurrentDrive() = 0;
  // AH = 08h: one key, or -1 when the wait was interrupted (Ctrl-C) or input ended.
  virtual int ReadKey() = 0;

  // --- The CD-ROM extension, int 2Fh AX = 150Bh ----------------------------------------------
  virtual void CdromDriveCheck(uint16_t cx, uint16_t& ax, uint16_t& bx) = 0;

  // --- BIOS ------------------------------------------------------------------------------------
  virtual void GetCursor(int& row, int& column) = 0;  // int 10h AH = 03h, page 0
  virtual void SetCursor(int row, int column) = 0;    // int 10h AH = 02h, page 0
  virtual uint16_t EquipmentWord() = 0;               // int 11h
  // The text screen's memory at segment B800h (colour) or B000h (monochrome).
  virtual void ReadTextScreen(uint16_t segment, uint8_t* bytes, size_t count) = 0;
  virtual void WriteTextScreen(uint16_t segment, const uint8_t* bytes, size_t count) = 0;
  // Whether a graphics mode can be set for the DOS edition's chart.
  virtual bool GraphicsAvailable() = 0;

  // --- What Windows answers about the same machine ----------------------------------------------
  // GetDriveType with a 0-based drive number.
  virtual unsigned DriveType(int drive) = 0;
  // Playing time of the disc in the system's CD audio device, in milliseconds; 0: no audio disc.
  virtual uint32_t CdAudioLengthMs() = 0;
  // The Windows directory: where profile files named without a directory live.
  virtual std::string WindowsDirectory() = 0;

  // --- The machine itself ----------------------------------------------------------------------
  // What kept the machine from asking its drives at all since this was last asked, in words
  // ("cannot start a process to ask the drives: ..."); empty when nothing did. Such drives read
  // as not ready, which alone would say nothing of why.
  virtual std::string TakeMachineFault() { return std::string(); }
  // A survey pass begins with `plan` and ends: a machine may begin asking every drive of the
  // plan at once, so that the pass waits about as long as its slowest drive rather than the sum
  // of them. Between the two, every call belongs to the pass.
  virtual void BeginSurveyPass(const SurveyPlan&) {}
  virtual void EndSurveyPass() {}
  // The program ends: the machine ends what would outlive it (processes it started) and keeps
  // the rest, whose memory goes with the program.
  virtual void ProgramEnds() {}

  // --- What only this computer has ------------------------------------------------------------
  // Where the drive (1 = A:) is mounted on this computer; empty on a simulated PC and for a
  // letter that no mount holds.
  virtual std::string HostMountPoint(int) { return {}; }
};

// The machine the services answer from, CurrentPc(), is chosen above the machines:
// platform/machine/current/current_pc.h.

}  // namespace platform

namespace dos {

// BX after int 2Fh AX = 150Bh when the CD-ROM extension is installed: what a machine answers and
// what the editions look for.
inline constexpr uint16_t kCdromExtensionSignature = 0xADAD;

}  // namespace dos

// A simulated PC: drives, DOS tables and a text screen described by plain data, so that a test
// can build a machine in a few lines and a user can describe one in a machine file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/pc.h"

namespace platform {

struct SimFile {
  std::string name;  // 8.3 name in the drive's root
  uint64_t size = 0;
  uint8_t attribute = kAttrArchive;
  bool operator==(const SimFile&) const = default;
};

// A size that a drive takes later: its cluster counts after a resize or a remount.
struct SimSize {
  uint32_t totalClusters = 0;
  uint32_t freeClusters = 0;
  bool operator==(const SimSize&) const = default;
};

struct SimDrive {
  enum class Fault { kNone, kDisk, kDevice };

  bool exists = false;
  std::optional<uint16_t> attributes = 0x0842;    // int 21h 4409h DX; nullopt: the call fails
  uint16_t cdsFlags = 0x4000;                     // flags word of the drive's CDS entry
  std::optional<uint16_t> deviceParams = 0x0001;  // word at offset 2 of 440Dh/0860h; nullopt: fails
  bool removable = false;                         // GetDriveType answers 2
  bool cdrom = false;                             // the CD-ROM extension claims the drive
  std::optional<std::string> label;               // as DOS stores it: ABCDEFGH.IJK
  uint32_t bytesPerSector = 512;
  uint32_t sectorsPerCluster = 8;
  uint32_t totalClusters = 0;
  uint32_t freeClusters = 0;
  bool freeSpaceFails = false;  // int 21h 36h answers AX = FFFFh
  std::vector<SimFile> files;
  Fault criticalError = Fault::kNone;
  int32_t freeStep = 0;  // clusters added to freeClusters after each free-space answer
  // The sizes the drive takes, one after each free-space answer in turn (in place of the free
  // step of that answer); the last one stays.
  std::vector<SimSize> resizes;
  uint32_t delayMs = 0;  // every DOS call about this drive takes this long
  bool operator==(const SimDrive&) const = default;
};

struct SimMachine {
  int dosMajor = 6;
  int dosMinor = 22;
  int currentDrive = 3;  // 1 = A:
  bool cdromExtension = true;
  uint32_t cdAudioLengthMs = 0;
  bool listOfLists = true;
  int lastDrive = 26;  // the CDS has entries for drives 1 to lastDrive
  bool monochrome = false;
  bool graphics = true;
  std::string windowsDir;             // empty: the user's configuration folder
  uint32_t callTimeoutMs = 2000;      // a call that takes longer raises a critical disk error
  std::string keys;                   // keys that int 21h 08h answers before reading standard input
  std::array<SimDrive, 27> drives{};  // index 1 = A: to 26 = Z:

  SimDrive& Drive(char letter);  // makes the drive exist
  bool operator==(const SimMachine&) const = default;
};

// The sample PC built into the program.
SimMachine SampleMachine();

// Reads a machine file. On failure returns false and sets `error` to a message that names the
// file, the line and the key.
bool LoadMachineFile(const std::string& path, SimMachine& machine, std::string& error);

class SimulatedPc : public Pc {
 public:
  explicit SimulatedPc(SimMachine machine);

  SimMachine& Machine() { return machine_; }
  // The 80 x 25 text screen, character and attribute bytes.
  std::array<uint8_t, 4000>& TextScreen() { return screen_; }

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

 private:
  SimDrive* Find(int drive);
  // Waits the drive's delay; false when the wait hit the time limit.
  bool Wait(const SimDrive& drive);
  DriveCall NextMatch(FindRecord& record);
  void BuildDosMemory();

  SimMachine machine_;
  std::array<uint8_t, 4000> screen_{};
  bool terminalCursorSaved_ = false;  // the text screen was saved: the terminal's cursor too
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  size_t keyPosition_ = 0;
  std::vector<uint8_t> memory_;  // DOS's memory from linear address 0
  // Searches under way, reused round robin so that a search allocates nothing. A record names
  // its search by slot + 1 and the search's serial, so a stale record finds no more files.
  struct Search {
    uint32_t serial = 0;
    int drive = 0;
    char pattern[13] = {};  // the name part, after "X:\"
    uint16_t attributes = 0;
  };
  std::array<Search, 16> searches_{};
  uint32_t nextSerial_ = 1;
};

}  // namespace platform

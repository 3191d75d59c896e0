#include "survey/scan_drives.h"

#include <cstdlib>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/kernel/kernel.h"
#include "platform/machine/current/survey_pass.h"
#include "platform/mmsystem/mmsystem.h"
#include "survey/byte_counts.h"
#include "survey/classify_drive.h"
#include "survey/drive_table.h"
#include "survey/evaluate_thresholds.h"
#include "survey/report_lines.h"

HWND ScanCallbackWindow = nullptr;

namespace {

constexpr uint16_t kVolumeFileAttributes =
    platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem;
constexpr uint32_t kFreeSpaceFailed = 0xFFFF;
// Bytes per millisecond of CD audio: 44,100 samples of two 16-bit channels a second, and a
// little more for the disc's subcode.
constexpr double kCdBytesPerMillisecond = 147.4;
// A drive found absent or not measured loses what the scan knew about it for sure: when it is
// measured again its static information is read anew.
void MarkAbsent(int d) {
  DriveTable.PresentNow[d] = 0;
  DriveTable.StaticKnown[d] = 0;
}

// The volume label of the root: DOS gives a label of more than eight characters as a file name
// with a dot after the eighth, so the last dot is taken out again.
void ReadLabel(const char* rootPath, dos::FindRecord& found, char (&label)[kLabelBytes]) {
  if (dos::FindFirst(rootPath, platform::kAttrVolumeLabel, &found) != 0) {
    std::memset(label, ' ', kLabelBytes - 1);
    label[kLabelBytes - 1] = '\0';
    return;
  }
  const char* name = found.name;
  const char* dot = std::strrchr(name, '.');
  size_t length = 0;
  const size_t limit = kLabelBytes - 1;
  for (const char* c = name; *c != '\0' && c != dot && length < limit; ++c) label[length++] = *c;
  if (dot != nullptr) {
    for (const char* c = dot + 1; *c != '\0' && c < dot + 4 && length < limit; ++c) {
      label[length++] = *c;
    }
  }
  label[length] = '\0';
}

// Sums the space the root's files matching `pattern` take; false when there is none. That is
// their size on a DOS disk; a sparse file on this computer takes only what is allocated to it.
bool SumVolumeFiles(const char* pattern, dos::FindRecord& found, uint64_t& bytes) {
  if (dos::FindFirst(pattern, kVolumeFileAttributes, &found) != 0)
    return false;
  bytes = found.spaceTaken;
  while (dos::FindNext(&found) == 0) bytes = AddBytes(bytes, found.spaceTaken);
  return true;
}

// The playing time of the disc in the system's CD audio device, in milliseconds; 0 or less when
// there is no audio disc. The results of the commands are not looked at: a failing command
// leaves no number in the reply.
float CdAudioLengthMs(char (&reply)[128]) {
  const UINT size = sizeof reply;
  mciSendString("open cdaudio shareable wait", reply, size, ScanCallbackWindow);
  mciSendString("set cdaudio time format ms wait", reply, size, ScanCallbackWindow);
  mciSendString("status cdaudio length wait", reply, size, ScanCallbackWindow);
  const float length = static_cast<float>(std::strtod(reply, nullptr));
  mciSendString("close cdaudio wait", reply, size, ScanCallbackWindow);
  return length;
}

uint64_t CdAudioBytes(float lengthMs) {
  const double bytes = static_cast<double>(lengthMs) * kCdBytesPerMillisecond;
  if (bytes >= 18446744073709551616.0)  // 2^64, and an infinite reply
    return kMaxBytes;
  return static_cast<uint64_t>(bytes);  // truncated toward zero
}

// Working storage of one scan; it lives on the stack, so a scan allocates nothing.
struct ScanLocals {
  char rootPath[7] = " :\\*.*";
  char stackerPattern[13] = " :\\STACVOL.*";
  char doubleSpacePattern[14] = " :\\DBLSPACE.*";
  dos::FindRecord found;
  dos::FreeSpaceAnswer space;
  char label[kLabelBytes] = {};
  char reply[128] = {};  // emptied once, at the start of the scan
  int row = 1;           // the next free row of ReportLines
  float totalSum = 0.0f;
  float freeSum = 0.0f;
  uint16_t lastSymbol = kSymbolLocal;  // the symbol decided last in this scan
};

// Label, volume files, symbol and CD audio size of a drive that was not known before.
void ReadStaticInformation(int d, ScanLocals& scan) {
  const char letter = DriveLetter(d);
  ReadLabel(scan.rootPath, scan.found, scan.label);

  DriveTable.PackedBytes[d] = 0;
  scan.stackerPattern[0] = letter;
  uint64_t bytes = 0;
  if (SumVolumeFiles(scan.stackerPattern, scan.found, bytes)) {
    PackKind() = kPackStacker;
    DriveTable.PackedBytes[d] = bytes;
  }
  // DoubleSpace files replace any Stacker sum of the same drive.
  scan.doubleSpacePattern[0] = letter;
  if (SumVolumeFiles(scan.doubleSpacePattern, scan.found, bytes)) {
    PackKind() = kPackDoubleSpace;
    DriveTable.PackedBytes[d] = bytes;
  }

  uint16_t symbol = ClassifyDrive(d);
  if (symbol == 0)
    symbol = scan.lastSymbol;

  // A CD-ROM drive holding an audio disc is as big as the disc's playing time.
  if (symbol == kSymbolCdrom) {
    const float lengthMs = CdAudioLengthMs(scan.reply);
    if (lengthMs > 0.0f)
      DriveTable.TotalBytes[d] = CdAudioBytes(lengthMs);
  }

  if (symbol == kSymbolLocal && DriveTable.PackedBytes[d] != 0)
    symbol = kSymbolPacked;

  DriveTable.Symbol[d] = symbol;
  std::memcpy(DriveTable.Label[d], scan.label, kLabelBytes);
  DriveTable.StaticKnown[d] = 1;
  scan.lastSymbol = symbol;
}

}  // namespace

void ScanDrives() {
  ScanLocals scan;

  std::memset(DriveTable.PresentNow, 0, sizeof DriveTable.PresentNow);
  SetErrorMode(SEM_FAILCRITICALERRORS);
  WriteHeaderLine(ReportLines[0]);
  // The machine may ask every drive that is not skipped at once; the scan then waits about as
  // long as the slowest of them.
  platform::SurveyPlan plan;
  for (int d = kFirstSurveyedDrive; d <= kLastDrive; ++d) plan.drives[d] = !DriveTable.Skipped[d];
  platform::BeginSurveyPass(plan);

  for (int d = kFirstSurveyedDrive; d <= kLastDrive; ++d) {
    const char letter = DriveLetter(d);
    scan.rootPath[0] = letter;
    if (ClassifyDrive(d) == 0) {
      MarkAbsent(d);
      continue;
    }

    // A skipped drive counts as present but is neither measured nor shown. Its static
    // information is read again before it is shown again: it may never have been read (skipped
    // from its first appearance on), or the disc may have changed while it was hidden.
    DriveTable.PresentNow[d] = 1;
    if (DriveTable.Skipped[d]) {
      DriveTable.StaticKnown[d] = 0;
      continue;
    }

    // The outcome of this label search is not used.
    dos::FindFirst(scan.rootPath, platform::kAttrVolumeLabel, &scan.found);

    if (dos::GetDiskFreeSpace(static_cast<uint8_t>(d), &scan.space) == kFreeSpaceFailed) {
      MarkAbsent(d);
      continue;
    }
    const uint64_t size = MultiplyBytes(scan.space.bytesPerSector, scan.space.sectorsPerCluster,
                                        scan.space.totalClusters);
    if (size == 0) {
      MarkAbsent(d);
      continue;
    }

    const uint64_t previousTotal = DriveTable.TotalBytes[d];
    DriveTable.TotalBytes[d] = size;
    DriveTable.FreeBytes[d] = MultiplyBytes(
        scan.space.availableClusters, scan.space.sectorsPerCluster, scan.space.bytesPerSector);

    // A drive measured in every scan since its static information was read keeps it. A CD-ROM
    // drive also keeps the total found when it appeared; that total was kept after its volume
    // files were subtracted, so they are not subtracted from it again.
    bool totalKept = false;
    if (DriveTable.PresentBefore[d] && DriveTable.StaticKnown[d]) {
      if (DriveTable.Symbol[d] == kSymbolCdrom) {
        DriveTable.TotalBytes[d] = previousTotal;
        totalKept = true;
      }
    } else {
      ReadStaticInformation(d, scan);
    }
    if (!totalKept) {
      DriveTable.TotalBytes[d] = SubtractBytes(DriveTable.TotalBytes[d], DriveTable.PackedBytes[d]);
    }

    WriteDriveLine(ReportLines[scan.row], static_cast<char>(DriveTable.Symbol[d]), letter,
                   DriveTable.Label[d], DriveTable.TotalBytes[d], DriveTable.FreeBytes[d]);
    ++scan.row;
    scan.totalSum = AddToSum(scan.totalSum, DriveTable.TotalBytes[d]);
    scan.freeSum = AddToSum(scan.freeSum, DriveTable.FreeBytes[d]);
  }

  platform::EndSurveyPass();
  SetErrorMode(0);

  // The empty row ends the drive lines; the Total line follows it (a total sum of 0 counts as
  // 1.0 there).
  ReportLines[scan.row][0] = '\0';
  WriteTotalLine(ReportLines[scan.row + 1], scan.totalSum, scan.freeSum);

  EvaluateThresholds();
}

#include "dosedition/survey.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dosedition/drive_kind.h"
#include "dosedition/handlers.h"
#include "dosedition/options.h"
#include "dosedition/run_end.h"
#include "dosedition/text_report.h"
#include "dosedition/usage_chart.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/machine/current/machine_fault.h"
#include "platform/machine/current/survey_pass.h"
#include "survey/byte_counts.h"

namespace ova {

SurveyArrays Survey;

namespace {

constexpr uint16_t kOrdinaryFiles = 0;
constexpr uint16_t kVolumeLabel = platform::kAttrVolumeLabel;
constexpr uint16_t kHiddenSystemReadOnly =
    platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem;

// "X:\" followed by `name`, with the drive's letter in front.
void RootPattern(int d, const char* name, char (&pattern)[16]) {
  std::snprintf(pattern, sizeof pattern, "%c:\\%s", static_cast<char>(d + 64), name);
}

// Byte counts from cluster counts: the 32-bit fields' products taken in 64 bits.
uint64_t Bytes(uint32_t clusters, uint32_t sectorsPerCluster, uint32_t bytesPerSector) {
  return MultiplyBytes(clusters, sectorsPerCluster, bytesPerSector);
}

// The volume label as an 8.3 name without its dot: ABCDEFGH.IJK gives ABCDEFGHIJK. No label gives
// 11 blanks, which keep the numbers of the line in their columns.
void ReadVolumeLabel(int d, char (&label)[12]) {
  char pattern[16];
  RootPattern(d, "*.*", pattern);
  dos::FindRecord record;
  if (dos::FindFirst(pattern, kVolumeLabel, &record) != 0) {
    std::memcpy(label, "           ", sizeof label);
    return;
  }
  size_t length = 0;
  const char* dot = std::strchr(record.name, '.');
  const size_t before =
      dot != nullptr ? static_cast<size_t>(dot - record.name) : std::strlen(record.name);
  for (size_t i = 0; i < before && length < 11; ++i) label[length++] = record.name[i];
  if (dot != nullptr) {
    for (size_t i = 1; i <= 3 && dot[i] != '\0' && length < 11; ++i) label[length++] = dot[i];
  }
  label[length] = '\0';
}

// Takes a size off the usable total. A volume file cannot be larger than the drive that holds
// it; should a machine say so, the total stops at 0 rather than wrapping to a huge figure.
void SubtractFromTotal(int d, uint64_t bytes) {
  Survey.TotalBytes[d] = SubtractBytes(Survey.TotalBytes[d], bytes);
}

// The compressed-volume files of one kind in the root, hidden and system files included, each
// with the space it takes (its size on a DOS disk; on this computer a sparse file takes only
// what is allocated to it). The first one found replaces what PackedBytes held, so on a drive
// with files of both kinds it holds the DoubleSpace files alone, while the total has all of them
// taken off.
void AddVolumeFiles(int d, const char* name, int packKind) {
  char pattern[16];
  RootPattern(d, name, pattern);
  dos::FindRecord record;
  if (dos::FindFirst(pattern, kHiddenSystemReadOnly, &record) != 0)
    return;
  Survey.PackKind = static_cast<uint16_t>(packKind);
  Survey.PackedBytes[d] = record.spaceTaken;
  SubtractFromTotal(d, record.spaceTaken);
  while (dos::FindNext(&record) == 0) {
    Survey.PackedBytes[d] = AddBytes(Survey.PackedBytes[d], record.spaceTaken);
    SubtractFromTotal(d, record.spaceTaken);
  }
}

void SurveyDrive(int d) {
  // A /D= with a character that is no letter gives a number that names no drive: it is left out
  // like a letter with no drive behind it, without a DOS call.
  if (d < 1 || d > 26)
    return;
  if (IsExcluded(d))
    return;
  if (!IsDriveOnline(d))
    return;

  dos::FreeSpaceAnswer answer;
  if (dos::GetDiskFreeSpace(static_cast<uint8_t>(d), &answer) == 0xFFFF)
    return;

  char label[12];
  ReadVolumeLabel(d, label);
  Survey.TotalBytes[d] =
      Bytes(answer.totalClusters, answer.sectorsPerCluster, answer.bytesPerSector);
  Survey.FreeBytes[d] =
      Bytes(answer.availableClusters, answer.sectorsPerCluster, answer.bytesPerSector);
  Survey.PackedBytes[d] = 0;
  AddVolumeFiles(d, "STACVOL.*", kStackerFiles);
  AddVolumeFiles(d, "DBLSPACE.*", kDoubleSpaceFiles);

  const int kind = ClassifyDriveKind(d);
  if (kind == kKindFailure) {
    platform::ConsolePrint(platform::ConsoleStream::kError, "\nERROR: int 21,52 failed!\n");
    EndRun(1);
  }
  if (!Options.GraphMode) {
    PrintDriveLine(KindSymbol(kind), d, label, Survey.TotalBytes[d], Survey.FreeBytes[d]);
  }
  AddToSums(Survey.TotalBytes[d], Survey.FreeBytes[d]);
}

}  // namespace

// The flag is cleared before the search as well as after an offline drive, so that it tells of
// this search alone: a disk error that a later call about an online drive ran into (its label
// search, say, on a drive that went away meanwhile) does not make the next drive look offline.
int IsDriveOnline(int d) {
  Run.DiskErrorSeen = 0;
  char pattern[16];
  RootPattern(d, "*.*", pattern);
  dos::FindRecord record;
  dos::FindFirst(pattern, kOrdinaryFiles, &record);  // whether a file is found does not matter
  if (!Run.DiskErrorSeen)
    return 1;
  // A failure of the list of lists here only leaves the symbol blank; the survey goes on.
  const int kind = ClassifyDriveKind(d);
  if (!Options.GraphMode)
    PrintOfflineLine(KindSymbol(kind), d);
  Run.DiskErrorSeen = 0;
  return 0;
}

void SurveyAndReport() {
  std::memset(Survey.TotalBytes, 0, sizeof Survey.TotalBytes);
  std::memset(Survey.FreeBytes, 0, sizeof Survey.FreeBytes);
  std::memset(Survey.PackedBytes, 0, sizeof Survey.PackedBytes);
  Sums = ReportSums{};
  if (!Options.GraphMode) {
    PrintHeader();
    PrintRule();
  }
  // The machine may ask every selected drive at once; the survey then waits about as long as
  // the slowest of them. Each drive's first question is the search that tells whether it is
  // online.
  platform::SurveyPlan plan;
  plan.searchFirst = true;
  for (int d = 3; d <= 26; ++d) {
    const bool selected = Options.SingleDrive ? d == Options.TargetDrive : d + 64 <= 'Z';
    plan.drives[d] = selected && !IsExcluded(d);
  }
  platform::BeginSurveyPass(plan);
  if (Options.SingleDrive) {
    SurveyDrive(Options.TargetDrive);
  } else {
    for (int d = 3; d + 64 <= 'Z'; ++d) SurveyDrive(d);
  }
  platform::EndSurveyPass();
  // Drives that no process could be started to ask read as offline, which says nothing of why:
  // the run ends with the reason, before the Total line or the chart.
  if (const std::string fault = platform::TakeMachineFault(); !fault.empty()) {
    platform::ConsoleWriteHostText(platform::ConsoleStream::kError, "ova: " + fault + "\n");
    EndRun(1);
  }
  PrintReportEnd();
  if (Options.GraphMode)
    DrawUsageChart(Survey);
}

}  // namespace ova

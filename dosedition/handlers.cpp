#include "dosedition/handlers.h"

#include "dosedition/options.h"
#include "dosedition/run_end.h"
#include "dosedition/usage_chart.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace ova {

RunState Run;

namespace {

uint16_t TextScreenSegment() {
  return Run.MonoDisplay ? bios::kMonoTextSegment : bios::kColourTextSegment;
}

}  // namespace

void SaveConsoleState() {
  uint8_t row = 0;
  uint8_t column = 0;
  bios::GetCursorPosition(&row, &column);
  Run.SavedCursorRow = row;
  Run.SavedCursorColumn = column;
  Run.MonoDisplay = (bios::EquipmentList() & 0x0030) == 0x0030;
  bios::ReadTextScreen(TextScreenSegment(), Run.SavedScreen, sizeof Run.SavedScreen);
}

void RestoreConsoleState() {
  bios::WriteTextScreen(TextScreenSegment(), Run.SavedScreen, sizeof Run.SavedScreen);
  bios::SetCursorPosition(static_cast<uint8_t>(Run.SavedCursorRow),
                          static_cast<uint8_t>(Run.SavedCursorColumn));
}

void OnUserAbort(int) {
  // A second Ctrl-C while the first is being handled (the writes below are DOS calls too) is
  // left to the first.
  if (Run.Aborting)
    return;
  Run.Aborting = 1;
  if (Options.GraphMode) {
    ResetChartDisplay();
    RestoreConsoleState();
  }
  // One row up, in the same column. On the top row there is no row above: the cursor stays
  // there rather than leaving the screen.
  uint8_t row = 0;
  uint8_t column = 0;
  bios::GetCursorPosition(&row, &column);
  Run.SavedCursorRow = row;
  Run.SavedCursorColumn = column;
  bios::SetCursorPosition(row > 0 ? static_cast<uint8_t>(row - 1) : 0, column);
  platform::ConsoleFlush();
  platform::ConsolePrint(platform::ConsoleStream::kError, "\nUser Aborted!\n");
  EndRun(1);
}

int OnCriticalError(uint16_t ax) {
  if ((ax & 0x8000) == 0)
    Run.DiskErrorSeen = 2;  // a disk error: the drive is offline
  return dos::kCriticalFail;
}

}  // namespace ova

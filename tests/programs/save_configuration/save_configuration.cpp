// Saves the Windows edition's configuration into FOLDER/KOVA.INI once, with settings and limits
// that differ from the file's, and exits. With a second argument "traced" it stops itself just
// before the save, so that a tracer can count the save's system calls from there.
//
//   save_configuration FOLDER [traced]
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"
#include "platform/simulated/simulated_pc.h"
#include "survey/drive_table.h"
#include "winapp/configuration.h"
#include "winstate/window_state.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: save_configuration FOLDER [traced]\n", stderr);
    return 2;
  }
  platform::SimMachine machine;
  machine.windowsDir = argv[1];
  platform::UsePc(std::make_unique<platform::SimulatedPc>(machine));

  WindowState.ChartMode = 1;
  WindowState.AlwaysOnTop = 1;
  std::strcpy(WindowState.UpdateRate, "25");
  for (int d = kFirstSurveyedDrive; d <= kLastDrive; ++d) {
    DriveTable.PresentNow[d] = d % 3 != 0 ? 1 : 0;  // every third drive absent: its keys stay
    DriveTable.Skipped[d] = d % 4 == 0 ? 1 : 0;
    std::snprintf(DriveTable.FreeLimit[d], kLimitBytes, "%d", 100 + d);
    std::snprintf(DriveTable.PercentLimit[d], kLimitBytes, "%d", d);
  }

  if (argc > 2 && std::strcmp(argv[2], "traced") == 0)
    raise(SIGSTOP);
  SaveConfiguration();
  return 0;
}

// The program's dialogs run from their menu commands over a stand-in main window, on a simulated
// PC scanned as the window's creation scans it; the script walks them as a person would.
#pragma once

#include <memory>
#include <string>

#include "platform/machine/pc.h"
#include "platform/simulated/simulated_pc.h"
#include "tests/dialogs/dialog_walk.h"
#include "tests/survey/survey_fixture.h"

namespace dialog_test {

class ProgramDialogs : public DialogWalk {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Makes `machine` the PC and runs the first scan, as the main window's creation does.
  void ScanMachine(platform::SimMachine machine);
  // Lets `ms` milliseconds pass on the clock with the queue served; answers the ticks of the
  // owner's timer 1 meanwhile.
  int RefreshTicksOver(DWORD ms);

 private:
  std::unique_ptr<platform::Pc> previousPc_;
};

// The text of the active window (a message box, a dialog) when the script said "note NAME".
const std::string& Noted(const std::string& name);

}  // namespace dialog_test

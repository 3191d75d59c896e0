/*
 * Runs the program's dialogs in tests against a simulated PC. SetUp empties the shared notes and
 * registers the script command that fills them with window texts, which Noted reads back.
 * ScanMachine swaps in a PC and scans its drives; TearDown restores the displaced one.
 */
#include "tests/dialogs/program_dialogs.h"

#include <cstring>
#include <map>

#include "platform/machine/current/current_pc.h"
#include "resources/kova_resources.h"
#include "survey/scan_drives.h"
#include "winstate/window_state.h"

namespace dialog_test {

namespace {

std::map<std::string, std::string>& Notes() {
  static std::map<std::string, std::string> notes;
  return notes;
}

bool NoteCommand(const std::string& name, std::string*) {
  char text[128] = {};
  // Text past 127 characters is cut, and a repeated name overwrites its earlier note.
  GetWindowText(GetActiveWindow(), text, sizeof text);
  Notes()[name] = text;
  return true;
}

}  // namespace

const std::string& Noted(const std::string& name) {
  static const std::string none = "(not noted)";
  auto it = Notes().find(name);
  return it == Notes().end() ? none : it->second;
}

void ProgramDialogs::SetUp() {
  DialogWalk::SetUp();
  AppInstance = resources::RegisterKovaResources();
  Notes().clear();
  platform::user::RegisterScriptCommand("note", NoteCommand);
}

void ProgramDialogs::TearDown() {
  if (previousPc_)
    platform::UsePc(std::move(previousPc_));
  DialogWalk::TearDown();
}

void ProgramDialogs::ScanMachine(platform::SimMachine machine) {
  auto previous = platform::UsePc(std::make_unique<platform::SimulatedPc>(std::move(machine)));
  // Only the first displaced PC is kept, so several scans in one test still restore the original.
  if (!previousPc_)
    previousPc_ = std::move(previous);
  std::memset(DriveTable.PresentBefore, 0, sizeof DriveTable.PresentBefore);
  ScanDrives();
  std::memcpy(DriveTable.PresentBefore, DriveTable.PresentNow, sizeof DriveTable.PresentBefore);
}

int ProgramDialogs::RefreshTicksOver(DWORD ms) {
  const int before = TheProbe().ownerTicks;
  // Time moves in whole 100 ms steps, so 250 advances the clock by 300; the queue is emptied
  // before the next step.
  for (DWORD passed = 0; passed < ms; passed += 100) {
    platform::user::AdvanceClock(100);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return TheProbe().ownerTicks - before;
}

}  // namespace dialog_test

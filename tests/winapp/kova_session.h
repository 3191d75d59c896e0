// The Windows edition run in the test's own process as a user starts it: the real entry point on a
// headless desktop, a simulated PC from a machine file, a script with the virtual clock. Script
// verbs of the test note the program's state ("check NAME"), record the paints of the main window
// ("watch", "mark NAME"), change the machine between ticks ("absent X", "present X", "free X N"),
// send a command at once ("command ID") and set the caption ("caption TEXT").
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/simulated/simulated_pc.h"
#include "platform/user/user.h"
#include "resources/resource_ids.h"
#include "tests/platform/scratch_folder.h"
#include "tests/support/script_lines.h"
#include "tests/support/trace_file.h"

namespace kova_test {

using test_support::ClickItem;
using test_support::MenuItem;

// "command ID\n": the command sent to the main window at once.
inline std::string Command(unsigned id) {
  return "command " + std::to_string(id) + "\n";
}

struct MenuEntry {
  UINT id;
  UINT flags;
  std::string text;
};

// What the program showed and held when the script said "check NAME".
struct Checkpoint {
  std::vector<std::string> lines;  // the 27 report rows
  std::vector<int> rowChange;      // 27 marks
  std::vector<MenuEntry> drivesMenu;
  bool chartChecked = false;
  bool onTopChecked = false;
  RECT window = {};
  bool visible = false;
  bool topmost = false;
  int beeps = 0;
  int paints = 0;  // paints of the main window recorded since "watch"
  int showState = 0;
  int fitPending = 0;
  std::string updateRate;
  std::string caption;
  int scaleMax = 0;                                  // the chart's, as its last paint left it
  std::vector<int> skipped;                          // drive indexes
  std::vector<std::string> freeLimit, percentLimit;  // by drive index
};

// One paint of the main window: its update rectangle and the row rectangles as they stood.
struct PaintRecord {
  RECT update;
  RECT client;
  int chartMode;
  int fitPending;
  int paintScale;
  RECT rows[27];
};

class KovaSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The machine file tests/winapp/machines/NAME, with KOVA.INI in the test's scratch folder.
  platform::SimMachine& UseMachine(const std::string& name);
  // The same for a machine file anywhere.
  platform::SimMachine& UseMachineFile(const std::string& path);
  // The drive is missing when the program starts; "present X" in the script brings it.
  void StartAbsent(char letter);
  // Runs the program with the script; answers its exit code.
  int Run(const std::string& script);

  const Checkpoint& At(const std::string& name) const;
  std::string IniText() const { return scratch_.Read("KOVA.INI"); }
  void WriteIni(const std::string& text) const { scratch_.Write("KOVA.INI", text); }
  // Starts the trace anew (a test that runs the program more than once).
  void FreshTrace();
  // The lines of the trace of the run, each split at its tabs.
  std::vector<std::vector<std::string>> Trace(const std::string& kind = "") const;
  // The paints recorded after the mark NAME ("mark NAME" in the script) and before the next mark.
  std::vector<PaintRecord> PaintsAfter(const std::string& mark) const;

  ScratchFolder scratch_;
  platform::SimMachine* machine_ = nullptr;

 public:
  // Shared with the script verbs.
  std::map<std::string, Checkpoint> checkpoints;
  std::vector<std::pair<std::string, PaintRecord>> recordedPaints;  // (mark in force, paint)
  std::string mark;

 private:
  std::unique_ptr<test_support::TraceFile> trace_;
};

KovaSession& CurrentSession();
// The bounding box of the rectangles of `rows` as the paint's view had them, within the client
// area.
RECT UnionOfRows(const PaintRecord& paint, const std::vector<int>& rows);

}  // namespace kova_test

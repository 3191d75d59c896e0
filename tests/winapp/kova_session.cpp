/*
 * Runs the program's KovaWinMain inside the test process under a script and keeps what the script
 * saw for the test to examine. SetUp resets the shared state and registers extra script commands;
 * a test then picks a simulated machine, calls Run, and reads checkpoints, recorded paints or
 * trace lines. The commands take no session argument, so they reach the running session through a
 * file-level pointer that SetUp sets and TearDown clears. Drives come and go by copying their
 * records between the machine and a stash that shares its numbering.
 */
#include "tests/winapp/kova_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/base/trace.h"
#include "platform/gdi/region.h"
#include "platform/machine/current/current_pc.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/session.h"
#include "resources/kova_resources.h"
#include "survey/drive_table.h"
#include "views/chart_view.h"
#include "winapp/start_up.h"
#include "winapp/wndproc.h"
#include "winstate/window_state.h"

namespace kova_test {
namespace {

KovaSession* current = nullptr;
// What was current before the session's first UseMachineFile; later calls leave it alone, so
// TearDown puts back the original and not an earlier simulated machine.
std::unique_ptr<platform::Pc> previousPc;
platform::SimDrive stash[27];

const std::string kMachines = std::string(OVAMETRIC_SOURCE_DIR) + "/tests/winapp/machines/";

// Counts A as 1, so "C" gives 3 and "Z" gives 26, the last slot of stash. Anything else, lower
// case included, gives 0, which callers refuse.
int DriveIndex(const std::string& word) {
  if (word.size() != 1 || word[0] < 'C' || word[0] > 'Z')
    return 0;
  return word[0] - 'A' + 1;
}

// The cast holds only while a SimulatedPc is current, so UseMachineFile must have run before a
// command gets here.
platform::SimMachine& Machine() {
  return static_cast<platform::SimulatedPc&>(platform::CurrentPc()).Machine();
}

// Copies the state by value, so what the program does later leaves the checkpoint as it was. A
// name used twice keeps only the later one.
bool Check(const std::string& name, std::string* error) {
  if (name.empty()) {
    *error = "check needs a name";
    return false;
  }
  Checkpoint c;
  for (const char* line : ReportLines) c.lines.emplace_back(line);
  for (uint16_t mark : WindowState.RowChange) c.rowChange.push_back(mark);
  HMENU menu = GetMenu(MainWindow);
  HMENU drives = GetSubMenu(menu, 1);
  for (int i = 0; i < GetMenuItemCount(drives); ++i) {
    char text[64] = {};
    GetMenuString(drives, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    c.drivesMenu.push_back({GetMenuItemID(drives, i),
                            GetMenuState(drives, static_cast<UINT>(i), MF_BYPOSITION), text});
  }
  c.chartChecked = (GetMenuState(menu, 3050, MF_BYCOMMAND) & MF_CHECKED) != 0;
  c.onTopChecked = (GetMenuState(menu, 5000, MF_BYCOMMAND) & MF_CHECKED) != 0;
  GetWindowRect(MainWindow, &c.window);
  c.visible = IsWindowVisible(MainWindow) != FALSE;
  c.topmost = MainWindow != nullptr && (MainWindow->exStyle & WS_EX_TOPMOST) != 0;
  c.beeps = platform::user::BeepCount();
  c.paints = static_cast<int>(CurrentSession().recordedPaints.size());
  c.showState = WindowState.ShowState;
  c.fitPending = WindowState.FitWindowPending;
  c.updateRate = WindowState.UpdateRate;
  char caption[64] = {};
  GetWindowText(MainWindow, caption, sizeof caption);
  c.caption = caption;
  c.scaleMax = ScaleMax;
  for (int d = 1; d <= kLastDrive; ++d)
    if (DriveTable.Skipped[d] != 0)
      c.skipped.push_back(d);
  // Slot 0 is copied too, so both lists can be indexed by drive number; skipped holds the numbers
  // themselves.
  for (int d = 0; d <= kLastDrive; ++d) {
    c.freeLimit.emplace_back(DriveTable.FreeLimit[d]);
    c.percentLimit.emplace_back(DriveTable.PercentLimit[d]);
  }
  CurrentSession().checkpoints[name] = c;
  return true;
}

// Records every paint of the main window before the program's procedure draws it.
LRESULT Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PaintRecord p = {};
    // Read before the message is passed on, because painting validates the window and would leave
    // this rectangle empty.
    GetUpdateRect(hwnd, &p.update, FALSE);
    GetClientRect(hwnd, &p.client);
    p.chartMode = WindowState.ChartMode;
    p.fitPending = WindowState.FitWindowPending;
    p.paintScale = WindowState.PaintScale;
    const RECT* rows =
        WindowState.ChartMode == 1 ? WindowState.ChartRowRects : WindowState.TableRowRects;
    std::memcpy(p.rows, rows, sizeof p.rows);
    CurrentSession().recordedPaints.emplace_back(CurrentSession().mark, p);
  }
  return CallWindowProc(WNDPROC, hwnd, message, wParam, lParam);
}

// Until a view lays its rows out, each row is given a band of 16 pixels so that invalidating
// single rows can be seen; a view overwrites them as it paints.
bool Watch(const std::string&, std::string*) {
  // A bottom of 0 marks a row not yet laid out; others keep their rectangles. Row 2 gets 36 to 52
  // in the table and 20 to 28 in the chart, whose bands are 8 high.
  for (int r = 0; r < 27; ++r) {
    RECT& table = WindowState.TableRowRects[r];
    RECT& chart = WindowState.ChartRowRects[r];
    if (table.bottom == 0)
      table = RECT{0, 4 + 16 * r, 440, 20 + 16 * r};
    if (chart.bottom == 0)
      chart = RECT{0, 4 + 8 * r, 440, 12 + 8 * r};
  }
  SetWindowProc(MainWindow, Recorder);
  return true;
}

// Paints recorded from here on are filed under this name until the next mark; PaintsAfter looks
// them up by it.
bool Mark(const std::string& name, std::string*) {
  CurrentSession().mark = name;
  return true;
}

// The record is saved before its slot is blanked. A second absent for the same drive is refused,
// so the blank never overwrites the saved record.
bool Absent(const std::string& letter, std::string* error) {
  const int d = DriveIndex(letter);
  if (d == 0 || !Machine().drives[d].exists) {
    *error = "absent needs the letter of a drive of the machine";
    return false;
  }
  stash[d] = Machine().drives[d];
  Machine().drives[d] = platform::SimDrive{};
  return true;
}

// The stash keeps its copy, so present can be repeated; each time the drive returns as it was when
// taken away, undoing any free since.
bool Present(const std::string& letter, std::string* error) {
  const int d = DriveIndex(letter);
  if (d == 0 || !stash[d].exists) {
    *error = "present needs the letter of a drive made absent";
    return false;
  }
  Machine().drives[d] = stash[d];
  return true;
}

// "free X N": the drive now has N free clusters.
bool Free(const std::string& arguments, std::string* error) {
  std::istringstream in(arguments);
  std::string letter;
  // With the count missing, as in "D" alone, the read fails without touching this, and -1 is
  // refused below. A count of 0 is accepted.
  long long clusters = -1;
  in >> letter >> clusters;
  const int d = DriveIndex(letter);
  if (d == 0 || clusters < 0 || !Machine().drives[d].exists) {
    *error = "free needs a drive letter and a cluster count";
    return false;
  }
  Machine().drives[d].freeClusters = static_cast<uint32_t>(clusters);
  return true;
}

bool Command(const std::string& arguments, std::string* error) {
  // Text that does not begin with a number gives 0 and is refused.
  const int id = std::atoi(arguments.c_str());
  if (id <= 0) {
    *error = "command needs a number";
    return false;
  }
  // Sent as the menu sends it, but at once, so that a check on the next line sees its effect.
  SendMessage(MainWindow, WM_COMMAND, static_cast<WPARAM>(id), 0);
  return true;
}

bool Caption(const std::string& text, std::string*) {
  SetWindowText(MainWindow, text.c_str());
  return true;
}

// Writes into the trace file, to place trace lines before or after it; the mark command labels
// recorded paints instead.
bool TraceMark(const std::string& name, std::string*) {
  platform::trace::Line({"mark", name});
  return true;
}

}  // namespace

// For use after UseMachine, which sets machine_, and before Run, so that the program starts
// without the drive and the script can bring it in with present.
void KovaSession::StartAbsent(char letter) {
  const int d = letter - 'A' + 1;
  stash[d] = machine_->drives[d];
  machine_->drives[d] = platform::SimDrive{};
}

KovaSession& CurrentSession() {
  return *current;
}

RECT UnionOfRows(const PaintRecord& paint, const std::vector<int>& rows) {
  RECT all = {0, 0, 0, 0};
  for (int r : rows) all = platform::gdi::UnionRects(all, paint.rows[r]);
  // What is invalidated is clipped to the client area.
  return platform::gdi::IntersectRects(all, paint.client);
}

void KovaSession::SetUp() {
  current = this;
  platform::user::ResetForTest();
  ResetDriveTable();
  ResetWindowState();
  // Emptied so that present cannot bring in a drive stashed by an earlier test.
  for (platform::SimDrive& d : stash) d = platform::SimDrive{};
  trace_ = std::make_unique<test_support::TraceFile>();
  platform::user::RegisterScriptCommand("check", Check);
  platform::user::RegisterScriptCommand("watch", Watch);
  platform::user::RegisterScriptCommand("mark", Mark);
  platform::user::RegisterScriptCommand("absent", Absent);
  platform::user::RegisterScriptCommand("present", Present);
  platform::user::RegisterScriptCommand("free", Free);
  platform::user::RegisterScriptCommand("command", Command);
  platform::user::RegisterScriptCommand("caption", Caption);
  platform::user::RegisterScriptCommand("trace-mark", TraceMark);
}

void KovaSession::TearDown() {
  trace_.reset();
  // Null when the test chose no machine. The move leaves it null again, so the next session saves
  // its own original.
  if (previousPc)
    platform::UsePc(std::move(previousPc));
  platform::user::ResetForTest();
  ResetDriveTable();
  ResetWindowState();
  current = nullptr;
}

platform::SimMachine& KovaSession::UseMachine(const std::string& name) {
  return UseMachineFile(kMachines + name);
}

platform::SimMachine& KovaSession::UseMachineFile(const std::string& path) {
  platform::SimMachine machine;
  std::string error;
  EXPECT_TRUE(platform::LoadMachineFile(path, machine, error)) << error;
  machine.windowsDir = scratch_.Path();
  auto pc = std::make_unique<platform::SimulatedPc>(std::move(machine));
  // Moving the unique_ptr does not move the machine, so this pointer stays good. A second call
  // destroys the machine before it, and references returned earlier end with it.
  machine_ = &pc->Machine();
  auto previous = platform::UsePc(std::move(pc));
  if (!previousPc)
    previousPc = std::move(previous);
  return *machine_;
}

int KovaSession::Run(const std::string& script) {
  platform::user::LoadScriptText(script, scratch_.Path());
  char commandLine[] = "";
  const int code =
      KovaWinMain(resources::RegisterKovaResources(), nullptr, commandLine, SW_SHOWNORMAL);
  // Script errors fail the test here, even if the program itself ended normally.
  EXPECT_EQ(platform::user::ScriptErrors(), "");
  return code;
}

const Checkpoint& KovaSession::At(const std::string& name) const {
  // Static, so that a missing name can still return a valid reference: the test is marked failed
  // but goes on with an empty checkpoint.
  static const Checkpoint none;
  auto it = checkpoints.find(name);
  EXPECT_NE(it, checkpoints.end()) << "no checkpoint " << name;
  return it == checkpoints.end() ? none : it->second;
}

void KovaSession::FreshTrace() {
  // The old trace is destroyed first; assignment alone would build the new one while the old still
  // existed.
  trace_.reset();
  trace_ = std::make_unique<test_support::TraceFile>();
}

std::vector<std::vector<std::string>> KovaSession::Trace(const std::string& kind) const {
  return kind.empty() ? trace_->Lines() : trace_->Lines(kind);
}

// Keeps the order of painting: paints filed under a, b, a give two for "a", the first and the
// third.
std::vector<PaintRecord> KovaSession::PaintsAfter(const std::string& name) const {
  std::vector<PaintRecord> found;
  for (const auto& [at, paint] : recordedPaints)
    if (at == name)
      found.push_back(paint);
  return found;
}

}  // namespace kova_test

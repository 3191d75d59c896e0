// A long session of the Windows edition, headless on a simulated PC whose drives fill and empty,
// come and go and change kind, with limits crossed both ways, at a 1-second refresh, while dialogs
// open and close and the view switches. Every virtual second it checks the report lines and that
// the letters drawn since the last check show the change colours; at the end it compares what the
// layers hold, the resident memory and the heap soak_count::allocations of the window procedure
// with what they were after the first minute.
//
//   kova_soak HOURS     (fractions allowed: 0.25 is a quarter of an hour)
//
// Prints its figures and exits 0 when everything held, 1 otherwise.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/trace.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/kernel.h"
#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"
#include "platform/simulated/simulated_pc.h"
#include "platform/user/session.h"
#include "platform/user/user.h"
#include "resources/kova_resources.h"
#include "survey/drive_table.h"
#include "survey/report_lines.h"
#include "tests/programs/kova_soak/allocation_count.h"
#include "winapp/start_up.h"
#include "winstate/window_state.h"

namespace {

struct Counts {
  int windows, menus, timers, gdiObjects, deviceContexts, procInstances;
  bool operator==(const Counts&) const = default;
};

Counts Now() {
  return {platform::user::LiveWindows(),       platform::user::LiveMenus(),
          platform::user::LiveTimers(),        platform::gdi::LiveGdiObjects(),
          platform::gdi::LiveDeviceContexts(), LiveProcInstances()};
}

void Print(const char* when, const Counts& c) {
  std::printf(
      "%s: windows %d, menus %d, timers %d, GDI objects %d, DCs %d, procedure instances %d\n", when,
      c.windows, c.menus, c.timers, c.gdiObjects, c.deviceContexts, c.procInstances);
}

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Soak {
  long seconds = 0;
  long second = 0;
  int failures = 0;
  WindowProc original = nullptr;
  std::string tracePath;
  platform::SimDrive away[27];  // drives taken out, to bring back
  Counts atMinute{};
  long residentAtMinute = 0;
  long residentMax = 0;
  unsigned long long allocationsAtMinute = 0;
  std::vector<std::string> lastPaint;  // the text lines of the last paint in the trace
  Counts atLastTick{};
};

Soak soak;

platform::SimMachine& Machine() {
  return static_cast<platform::SimulatedPc&>(platform::CurrentPc()).Machine();
}

void Fail(const char* what, int row = -1) {
  if (++soak.failures <= 20)
    std::fprintf(stderr, "second %ld: %s%s%d\n", soak.second, what, row >= 0 ? " (row " : "", row);
}

// Counts what the refresh and the paints allocate, not what a command that opens a dialog does.
LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool was = soak_count::counting;
  soak_count::counting = message == WM_TIMER || message == WM_PAINT;
  const LRESULT result = CallWindowProc(soak.original, hwnd, message, wParam, lParam);
  soak_count::counting = was;
  return result;
}

// The rows of ReportLines as the scan must have written them: the header, one line per shown
// drive in letter order with its letter and three figures, an empty row, the Total line.
void CheckReportLines() {
  ReportRow header;
  WriteHeaderLine(header);
  if (std::strcmp(ReportLines[0], header) != 0)
    Fail("the header row differs");
  int row = 1;
  for (int d = kFirstSurveyedDrive; d <= kLastDrive; ++d) {
    if (DriveTable.PresentNow[d] != 1 || DriveTable.Skipped[d] == 1)
      continue;
    const char* line = ReportLines[row];
    if (std::memchr(line, '\0', kReportRowBytes) == nullptr) {
      Fail("a row is not terminated", row);
    } else {
      const char letter[3] = {DriveLetter(d), ':', '\0'};
      const LineFigures figures = LineFigureSpans(line);
      if (std::strstr(line, letter) == nullptr)
        Fail("a drive row lacks its letter", row);
      if (figures.total.begin == figures.total.end || figures.free.begin == figures.free.end ||
          figures.percent.begin == figures.percent.end || LinePercentFree(line) > 100.0)
        Fail("a drive row's figures are malformed", row);
    }
    ++row;
  }
  if (ReportLines[row][0] != '\0')
    Fail("the row before the Total line is not empty", row);
  if (std::strstr(ReportLines[row + 1], "Total") == nullptr)
    Fail("the Total line is missing", row + 1);
}

// Every drive letter ("X:") drawn by the last paint of the window since the last check shows its
// row's change colour: red for 1, green for 2, black for 0. Earlier paints of the same second may
// come before the refresh, so only the last one is sure to have drawn the marks as they stand.
void CheckTraceColours() {
  std::ifstream in(soak.tracePath);
  std::string line;
  soak.lastPaint.clear();
  while (std::getline(in, line)) {
    if (line.compare(0, 13, "paint\twindow\t") == 0)
      soak.lastPaint.clear();
    else if (line.compare(0, 12, "text\twindow\t") == 0)
      soak.lastPaint.push_back(line);
  }
  for (const std::string& drawn : soak.lastPaint) {
    const size_t textAt = drawn.rfind('\t');
    const std::string_view text = std::string_view(drawn).substr(textAt + 1);
    if (text.size() != 2 || text[1] != ':' || text[0] < 'C' || text[0] > 'Z')
      continue;
    const size_t colourAt = drawn.rfind('\t', textAt - 1);
    const std::string_view colour =
        std::string_view(drawn).substr(colourAt + 1, textAt - colourAt - 1);
    for (int row = 1; row < kReportRows; ++row) {
      const char* letter = std::strchr(ReportLines[row], ':');
      if (letter == nullptr || letter == ReportLines[row] || letter[-1] != text[0])
        continue;
      const uint16_t change = WindowState.RowChange[row];
      const char* expected = change == 1 ? "0000FF" : change == 2 ? "00BF00" : "000000";
      if (colour != expected)
        Fail("a letter is drawn in another colour than its row's change", row);
      break;
    }
  }
  if (truncate(soak.tracePath.c_str(), 0) != 0)
    Fail("the trace cannot be emptied");
}

// Changes the machine between ticks: a drive goes or comes back every 5 minutes, one changes
// kind every 11 minutes; the others fill and empty through their free-space steps.
void ChangeMachine() {
  platform::SimMachine& machine = Machine();
  if (soak.second % 300 == 150) {
    const int d = (soak.second / 300) % 2 == 0 ? 11 : 12;  // K: or L:
    if (machine.drives[d].exists) {
      soak.away[d] = machine.drives[d];
      machine.drives[d] = platform::SimDrive{};
    } else if (soak.away[d].exists) {
      machine.drives[d] = soak.away[d];
    }
  }
  if (soak.second % 660 == 330) {
    platform::SimDrive& j = machine.drives[10];  // J: a hard disk, then removable, then remote
    const long phase = (soak.second / 660) % 3;
    j.removable = phase == 1;
    j.attributes = phase == 2 ? uint16_t{0x1000} : uint16_t{0x0842};
  }
}

bool Tick(const std::string&, std::string*) {
  ++soak.second;
  if (soak.original == nullptr && MainWindow != nullptr)
    soak.original = SetWindowProc(MainWindow, CountingProc);
  CheckReportLines();
  CheckTraceColours();
  ChangeMachine();
  const long resident = ResidentKilobytes();
  if (soak.second == 60) {
    soak.atMinute = Now();
    soak.residentAtMinute = resident;
    soak.allocationsAtMinute = soak_count::allocations;
  }
  if (soak.second == 1)
    soak.residentMax = 0;
  if (soak.second > 60 && resident > soak.residentMax)
    soak.residentMax = resident;
  if (soak.second == soak.seconds)
    soak.atLastTick = Now();
  return true;
}

std::string Script(long seconds) {
  std::string script;
  for (long s = 1; s <= seconds; ++s) {
    script += "wait 1000\nsoak-tick\n";
    // In the first minute every dialog opens once and the view switches there and back, so that
    // what the layers make on first use (a dialog's font) is there before the counts are taken.
    if (s == 10)
      script += "menu 3100\nwait 1500\nkey escape\n";
    if (s == 20)
      script += "menu 3150\nwait 1500\nkey escape\n";
    if (s == 30)
      script += "menu 4200\nwait 500\nkey enter\n";
    if (s == 40)
      script += "menu 3050\nwait 1000\nmenu 3050\n";
    if (s % 600 == 0)
      script += "menu 3050\n";  // chart, table
    if (s % 420 == 0)
      script += "menu 3100\nwait 1500\nkey escape\n";  // update rate, dropped
    if (s % 780 == 0)
      script += "menu 3150\nwait 2500\nkey escape\n";  // limits, dropped
    if (s % 1020 == 0)
      script += "menu 4200\nwait 500\nkey enter\n";  // about
    if (s % 1140 == 0)
      script += "menu 2100\n";  // hide or show D:
    if (s % 1380 == 0)
      script += "minimize\nwait 3000\nrestore\n";
  }
  script += "menu 1050\n";
  return script;
}

platform::SimMachine SoakMachine(const std::string& folder) {
  platform::SimMachine machine;
  machine.windowsDir = folder;
  machine.cdromExtension = false;
  const struct {
    char letter;
    uint32_t total;
    uint32_t free;
    int32_t step;
  } drives[] = {
      {'C', 500000, 150000, 1700}, {'D', 250000, 20000, -900}, {'E', 4000000, 3000000, 12000},
      {'F', 60000, 59000, 40},     {'G', 100000, 0, 0},        {'H', 800000, 400000, -2600},
      {'J', 300000, 100000, 500},  {'K', 120000, 60000, 300},  {'L', 90000, 10000, -200},
  };
  for (const auto& d : drives) {
    platform::SimDrive& drive = machine.Drive(d.letter);
    drive.totalClusters = d.total;
    drive.freeClusters = d.free;
    drive.freeStep = d.step;
  }
  return machine;
}

// One session of `seconds` virtual seconds; answers the program's exit code.
int RunSession(long seconds) {
  soak.seconds = seconds;
  soak.second = 0;
  soak.original = nullptr;
  char folder[] = "/tmp/ovametric-soak-XXXXXX";
  if (mkdtemp(folder) == nullptr)
    return 2;
  std::ofstream(std::string(folder) + "/KOVA.INI")
      << "[KOVA]\nUpdateRate=1\nFreeC=700\nPercC=30\nFreeD=100\nPercE=60\nFreeH=1500\nPercL=25\n";
  soak.tracePath = std::string(folder) + "/trace.txt";
  setenv("OVAMETRIC_TRACE", soak.tracePath.c_str(), 1);
  platform::trace::ResetForTest();
  platform::UsePc(std::make_unique<platform::SimulatedPc>(SoakMachine(folder)));
  ResetDriveTable();
  ResetWindowState();
  platform::user::ResetForTest();
  platform::user::RegisterScriptCommand("soak-tick", Tick);
  platform::user::LoadScriptText(Script(seconds), folder);
  char commandLine[] = "";
  const int code =
      KovaWinMain(resources::RegisterKovaResources(), nullptr, commandLine, SW_SHOWNORMAL);
  const std::string& errors = platform::user::ScriptErrors();
  if (!errors.empty()) {
    std::fprintf(stderr, "script errors: %s\n", errors.c_str());
    ++soak.failures;
  }
  std::filesystem::remove_all(folder);
  return code;
}

}  // namespace

// AddressSanitizer keeps freed blocks in a quarantine of up to 256 MB before it hands them out
// again, so under it the resident size grows with any allocation of the process (the soak's own
// checks included); the bound on it is checked in the plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentBounded = false;
#else
constexpr bool kResidentBounded = true;
#endif

int main(int argc, char** argv) {
  const double hours = argc > 1 ? std::atof(argv[1]) : 0.0;
  if (hours < 0.02) {
    std::fputs("usage: kova_soak HOURS (at least 0.02)\n", stderr);
    return 2;
  }
  const Counts atStart = Now();
  const long seconds = static_cast<long>(hours * 3600.0);
  const int code = RunSession(seconds);
  const long ticks = soak.second;
  const Counts afterExit = Now();
  const Counts atMinute = soak.atMinute;
  const Counts atLastTick = soak.atLastTick;
  const long residentAtMinute = soak.residentAtMinute;
  const long residentAfterMinute = soak.residentMax;
  const unsigned long long allocationsAfterMinute =
      soak_count::allocations - soak.allocationsAtMinute;
  std::printf("virtual seconds: %ld, exit code %d, failed checks %d\n", ticks, code, soak.failures);
  Print("at start", atStart);
  Print("after a minute", atMinute);
  Print("at the last tick", atLastTick);
  Print("after the exit", afterExit);
  std::printf("resident memory: %ld KiB after a minute, at most %ld KiB after\n", residentAtMinute,
              residentAfterMinute);
  std::printf("heap allocations in the window procedure after the first minute: %llu\n",
              allocationsAfterMinute);
  // What the window made at its creation (the drive pictures, two pens and a brush) is gone
  // after it; the GDI objects left are the layers' own, made once and kept.
  const int madeByWindow = kTypeBitmapCount + 3;
  const bool ok = code == 0 && soak.failures == 0 && ticks == seconds && atLastTick == atMinute &&
                  afterExit.windows == 0 && afterExit.menus == 0 && afterExit.timers == 0 &&
                  afterExit.deviceContexts == 0 && afterExit.procInstances == 0 &&
                  afterExit.gdiObjects == atMinute.gdiObjects - madeByWindow &&
                  allocationsAfterMinute == 0 &&
                  (!kResidentBounded || residentAfterMinute <= residentAtMinute + 1024);
  return ok ? 0 : 1;
}

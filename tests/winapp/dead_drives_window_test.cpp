// The window on this computer's mounts while some of them are dead: it goes on refreshing,
// beeping and blinking for the drive that answers, and answers a menu command without waiting for
// it. The headless clock is virtual; here it is moved on by the real time each drive call took, so
// that a refresh held up by a dead drive holds up the virtual clock as it would a user.
#include <gtest/gtest.h>
#include <linux/fuse.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/host/make_host_pc.h"
#include "platform/machine/current/current_pc.h"
#include "platform/user/message_box.h"
#include "platform/user/session.h"
#include "platform/user/single_instance.h"
#include "platform/user/user.h"
#include "resources/kova_resources.h"
#include "survey/drive_table.h"
#include "tests/platform/host/blocking_fuse.h"
#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/support/counting_pc.h"
#include "tests/survey/host/host_survey.h"
#include "winapp/menu_commands.h"
#include "winapp/start_up.h"
#include "winapp/wndproc.h"
#include "winstate/app_names.h"
#include "winstate/window_state.h"

namespace {

using Clock = std::chrono::steady_clock;
using hosttest::Value;

// Passes every call on and moves the headless clock by the real time the drive calls took.
class ClockedPc : public platform::CountingPc {
 public:
  using CountingPc::CountingPc;
  platform::DriveCall FreeSpace(int drive, platform::FreeSpaceAnswer& answer) override {
    const auto start = Clock::now();
    const platform::DriveCall call = CountingPc::FreeSpace(drive, answer);
    Spent(start);
    return call;
  }
  platform::DriveCall FindFirst(const char* pattern, uint16_t attributes,
                                platform::FindRecord& record) override {
    const auto start = Clock::now();
    const platform::DriveCall call = CountingPc::FindFirst(pattern, attributes, record);
    Spent(start);
    return call;
  }
  platform::DriveCall FindNext(platform::FindRecord& record) override {
    const auto start = Clock::now();
    const platform::DriveCall call = CountingPc::FindNext(record);
    Spent(start);
    return call;
  }

 private:
  static void Spent(Clock::time_point start) {
    platform::user::AdvanceClock(static_cast<DWORD>(hosttest::ElapsedMs(start)));
  }
};

std::ostringstream* notes = nullptr;
DWORD lastNote = 0;
DWORD chosen = 0;    // when the menu command was chosen
DWORD answered = 0;  // when the window took it
int refreshes = 0;
DWORD longestRefreshMs = 0;

// Times the refreshes and notes when the menu command arrives.
LRESULT Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && (wParam & 0xFFFF) == kCmdChart && answered == 0)
    answered = GetTickCount();
  if (message != WM_TIMER || wParam != kRefreshTimer)
    return CallWindowProc(WNDPROC, hwnd, message, wParam, lParam);
  const DWORD start = GetTickCount();
  const LRESULT result = CallWindowProc(WNDPROC, hwnd, message, wParam, lParam);
  const DWORD took = GetTickCount() - start;
  ++refreshes;
  if (took > longestRefreshMs)
    longestRefreshMs = took;
  return result;
}

bool Record(const std::string&, std::string*) {
  SetWindowProc(MainWindow, Recorder);
  return true;
}

// "note NAME": the virtual time, the beeps, the look of the alarm marks and the rows of T:
// and V:.
bool Note(const std::string& name, std::string*) {
  lastNote = GetTickCount();
  *notes << name << ".time=" << lastNote << "\n"
         << name << ".beeps=" << platform::user::BeepCount() << "\n"
         << name << ".blink=" << WindowState.BlinkPhase << "\n"
         << name << ".T=" << hosttest::ReportRow('T').substr(0, 5) << "\n"
         << name << ".V=" << hosttest::ReportRow('V').substr(0, 5) << "\n";
  return true;
}

// "choose MS": the menu's chart command, chosen MS after the last note (the script's wait
// before this line) and queued as a click on the menu queues it. Should the window have been
// busy then, the clock has passed that time already.
bool Choose(const std::string& ms, std::string*) {
  chosen = lastNote + static_cast<DWORD>(std::stoul(ms));
  PostMessage(MainWindow, WM_COMMAND, kCmdChart, 0);
  return true;
}

TEST(DeadDrivesWindow, TheWindowGoesOnForTheLiveDriveAndAnswersTheMenu) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    const std::string live = scratch + "/live";
    hosttest::MountOrSkip("ovatest", live, "tmpfs", 0, "size=4m");
    std::filesystem::create_directories(scratch + "/hang");
    std::filesystem::create_directories(scratch + "/failing");
    hosttest::BlockingFuse hang(hosttest::FuseFault{FUSE_STATFS});
    hang.Mount(scratch + "/hang");
    hosttest::BlockingFuse failing(hosttest::FuseFault{0, EIO});
    failing.Mount(scratch + "/failing");
    hosttest::PinDrives(scratch,
                        "T=" + live + "\nV=" + scratch + "/hang\nW=" + scratch + "/failing\n");
    // T: is under its free-space limit (in megabytes): a beep at each refresh, and its figures
    // change their look each second.
    std::ofstream(scratch + "/config/ovametric/KOVA.INI") << "[KOVA]\nUpdateRate=1\nFreeT=100\n";
    ::setenv("OVAMETRIC_TIMEOUT_MS", "300", 1);
    std::string error;
    std::unique_ptr<platform::Pc> host = platform::MakeHostPc(error);
    if (host == nullptr)
      throw hosttest::Skip{"the host bridge cannot start: " + error};
    platform::UsePc(std::make_unique<ClockedPc>(std::move(host)));
    std::ostringstream report;
    notes = &report;
    platform::user::ResetForTest();
    platform::user::RegisterScriptCommand("note", Note);
    platform::user::RegisterScriptCommand("choose", Choose);
    platform::user::RegisterScriptCommand("record", Record);
    // Refreshes each second.
    platform::user::LoadScriptText(
        "record\nwait 2500\nnote early\nwait 500\nchoose 500\nwait 500\nnote mid\n"
        "wait 2500\nnote late\n",
        scratch);
    char commandLine[] = "";
    const int code =
        KovaWinMain(resources::RegisterKovaResources(), nullptr, commandLine, SW_SHOWNORMAL);
    report << "code=" << code << "\nscript=" << platform::user::ScriptErrors()
           << "\nlatency=" << (answered >= chosen ? answered - chosen : 99999)
           << "\nrefreshes=" << refreshes << "\nlongest.refresh.ms=" << longestRefreshMs
           << "\nchart=" << WindowState.ChartMode << "\n";
    hang.Release();
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_EQ(Value(r, "script"), "") << r;
  EXPECT_EQ(Value(r, "early.T"), "^ T: ") << r;
  EXPECT_EQ(Value(r, "late.T"), "^ T: ") << r;
  EXPECT_EQ(Value(r, "late.V"), "") << r;
  // A beep at each refresh between the notes, three seconds and a half apart.
  EXPECT_GE(std::stoi(Value(r, "late.beeps")) - std::stoi(Value(r, "early.beeps")), 3) << r;
  EXPECT_NE(Value(r, "early.blink"), Value(r, "mid.blink")) << r;
  // The survey of the start waited out the dead drive's limit, and the clock with it; no
  // refresh waits for it again (that would cost the 300 ms limit), so the window takes the command
  // within less than the limit whenever it comes.
  EXPECT_GE(std::stoll(Value(r, "early.time")), 2500 + 250) << r;
  EXPECT_GE(std::stoi(Value(r, "refreshes")), 5) << r;
  EXPECT_LT(std::stoll(Value(r, "longest.refresh.ms")), 300) << r;
  EXPECT_LT(std::stoll(Value(r, "latency")), 300) << r;
  EXPECT_EQ(Value(r, "chart"), "1") << r;
}

}  // namespace

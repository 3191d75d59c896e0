// The window's refresh as the program runs it, headless: one tick of the refresh timer on a PC of
// 24 drives of which one changes its free space at every survey (the scan, the compare, the
// repaint of the changed rows). Reports the heap allocations of a tick (the target is none) and
// the pixels that the tick's repaints cover.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/full_repaint_yardstick.h"
#include "bench/twenty_four_disks.h"
#include "platform/machine/current/current_pc.h"
#include "platform/simulated/simulated_pc.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/session.h"
#include "platform/user/user.h"
#include "resources/kova_resources.h"
#include "survey/drive_table.h"
#include "winapp/start_up.h"
#include "winapp/wndproc.h"
#include "winstate/window_state.h"

namespace {

// M: loses or gains 10 MB at every survey: its row and the Total line change.
platform::SimMachine OneDiskMoving(const std::string& windowsDir) {
  platform::SimMachine machine = TwentyFourDisks(windowsDir);
  machine.Drive('M').freeStep = 320;
  return machine;
}

// Pixels of every update region the main window paints, summed.
uint64_t paintedPixels = 0;
LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT)
    for (const RECT& r : hwnd->update)
      paintedPixels += static_cast<uint64_t>(r.right - r.left) * (r.bottom - r.top);
  return CallWindowProc(WNDPROC, hwnd, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// kova started on the machine, its first paints done; ended again when the object goes.
class Kova {
 public:
  Kova() {
    char pattern[] = "/tmp/ovametric-bench-XXXXXX";
    folder_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    platform::user::ResetForTest();
    ResetDriveTable();
    ResetWindowState();
    previous_ = platform::UsePc(std::make_unique<platform::SimulatedPc>(OneDiskMoving(folder_)));
    int exitCode = 0;
    started_ = StartKova(resources::RegisterKovaResources(), nullptr, SW_SHOWNORMAL, &exitCode);
    Pump();
    SetWindowProc(MainWindow, CountingProc);
  }
  ~Kova() {
    if (started_) {
      DestroyWindow(MainWindow);
      RunKovaMessageLoop();
    }
    platform::UsePc(std::move(previous_));
    platform::user::ResetForTest();
    std::filesystem::remove_all(folder_);
  }
  bool Started() const { return started_ && MainWindow != nullptr; }

 private:
  std::string folder_;
  std::unique_ptr<platform::Pc> previous_;
  bool started_ = false;
};

void BM_RefreshTick(benchmark::State& state) {
  Kova kova;
  if (!kova.Started()) {
    state.SkipWithError("kova did not start");
    return;
  }
  if (state.range(0) == 1) {
    SendMessage(MainWindow, WM_COMMAND, 3050, 0);  // the chart view
    Pump();
  }
  const DWORD interval = 1000u * static_cast<DWORD>(std::atoi(WindowState.UpdateRate));
  // One tick first, so that the timed ones also repaint the rows the tick before marked.
  platform::user::AdvanceClock(interval);
  Pump();
  paintedPixels = 0;
  const uint64_t allocationsBefore = bench::AllocationCount();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    platform::user::AdvanceClock(interval);
    Pump();
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  const double ticks = static_cast<double>(state.iterations());
  state.counters["allocs_per_tick"] =
      static_cast<double>(bench::AllocationCount() - allocationsBefore) / ticks;
  state.counters["pixels_painted_per_tick"] = static_cast<double>(paintedPixels) / ticks;
  // M: is the 11th drive: report row 11.
  RECT row = state.range(0) == 1 ? WindowState.ChartRowRects[11] : WindowState.TableRowRects[11];
  RECT client;
  GetClientRect(MainWindow, &client);
  row.right = std::min(row.right, client.right);
  state.counters["changed_row_pixels"] =
      static_cast<double>(row.right - row.left) * static_cast<double>(row.bottom - row.top);
  state.counters["client_pixels"] = static_cast<double>(client.right) * client.bottom;
  // The goal: a fifth of a whole repaint of the same window, or less.
  state.counters["ratio_to_full_repaint"] =
      spent.count() / ticks / bench::SecondsPerFullRepaint(MainWindow, 200);
}
BENCHMARK(BM_RefreshTick)->ArgName("chart")->Arg(0)->Arg(1);

}  // namespace

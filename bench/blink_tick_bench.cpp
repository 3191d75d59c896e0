// One blink tick of the alarm with two of 24 shown drives under a limit: the callback repaints
// the figures of the two rows through the program's window procedure and its table view. Reports
// the heap allocations of one tick (the target is none) and the pixels the tick had repainted (the
// target: the two rows' figures).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/alloc_counter.h"
#include "bench/full_repaint_yardstick.h"
#include "dialogs/dialog_commands.h"
#include "platform/gdi/gdi.h"
#include "platform/machine/current/current_pc.h"
#include "platform/simulated/simulated_pc.h"
#include "platform/user/session.h"
#include "platform/user/user.h"
#include "survey/drive_table.h"
#include "survey/evaluate_thresholds.h"
#include "survey/scan_drives.h"
#include "winapp/wndproc.h"
#include "winstate/app_names.h"
#include "winstate/window_state.h"

namespace {

// 24 hard disks; D: is under its free-space limit, M: under its percent limit.
platform::SimMachine TwentyFourDrivesTwoLow() {
  platform::SimMachine machine;
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    platform::SimDrive& drive = machine.Drive(letter);
    drive.bytesPerSector = 512;
    drive.sectorsPerCluster = 64;
    drive.totalClusters = 250000;
    drive.freeClusters = letter == 'D' || letter == 'M' ? 2000 : 100000;
  }
  return machine;
}

uint64_t paintedPixels = 0;

// Counts the pixels each paint of the main window covers, then lets the program's procedure
// paint.
LRESULT CountPaintedPixels(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    RECT update = {};
    GetUpdateRect(hwnd, &update, FALSE);
    paintedPixels += static_cast<uint64_t>(update.right - update.left) *
                     static_cast<uint64_t>(update.bottom - update.top);
  }
  return CallWindowProc(WNDPROC, hwnd, message, wParam, lParam);
}

void BM_BlinkTick(benchmark::State& state) {
  platform::user::ResetForTest();
  ResetDriveTable();
  ResetWindowState();
  // KOVA.INI is looked for in a folder that has none, so the program starts without limits.
  platform::SimMachine machine = TwentyFourDrivesTwoLow();
  machine.windowsDir = "/nonexistent/ovametric-bench";
  auto previous = platform::UsePc(std::make_unique<platform::SimulatedPc>(std::move(machine)));

  // The program's main window, made as start-up makes it; its creation runs the first scan.
  WNDCLASS wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
  wc.lpfnWndProc = WNDPROC;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszMenuName = kClassName;
  wc.lpszClassName = kClassName;
  RegisterClass(&wc);
  MainWindow = CreateWindow(kClassName, kCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 92, 90,
                            456, 240, nullptr, nullptr, nullptr, nullptr);
  std::snprintf(DriveTable.FreeLimit[4], kLimitBytes, "100");    // D:
  std::snprintf(DriveTable.PercentLimit[13], kLimitBytes, "1");  // M:
  EvaluateThresholds();
  ShowWindow(MainWindow, SW_SHOWNORMAL);
  UpdateWindow(MainWindow);  // fits the window to the table
  UpdateWindow(MainWindow);
  SetWindowProc(MainWindow, CountPaintedPixels);

  paintedPixels = 0;
  const uint64_t allocationsBefore = bench::AllocationCount();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) WARNBLINK(MainWindow, WM_TIMER, kBlinkTimer, 0);
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  const double ticks = static_cast<double>(state.iterations());
  state.counters["allocs_per_tick"] =
      static_cast<double>(bench::AllocationCount() - allocationsBefore) / ticks;
  state.counters["pixels_painted_per_tick"] = static_cast<double>(paintedPixels) / ticks;
  state.counters["flagged_rows"] = DriveTable.UnderFreeLimit[4] + DriveTable.UnderPercentLimit[13];
  // The goal: a fifth of a whole repaint of the same window, or less.
  state.counters["ratio_to_full_repaint"] =
      spent.count() / ticks / bench::SecondsPerFullRepaint(MainWindow, 200);

  DestroyWindow(MainWindow);
  UnregisterClass(kClassName, nullptr);
  ResetWindowState();
  ResetDriveTable();
  platform::UsePc(std::move(previous));
}

}  // namespace

BENCHMARK(BM_BlinkTick);

// One blink tick of the alarm with two of 24 shown drives under a limit: the callback repaints
// the figures of the two rows over the table view. Reports the heap allocations of one tick (the
// target is none) and the pixels the tick had repainted (the target: the two rows' figures).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/alloc_counter.h"
#include "dialogs/dialog_commands.h"
#include "platform/gdi.h"
#include "platform/simulated/simulated_pc.h"
#include "platform/user.h"
#include "platform/user/session.h"
#include "survey/drive_table.h"
#include "survey/scan_drives.h"
#include "views/table_view.h"
#include "winapp/window_state.h"

namespace {

const char* const kPictures[kTypeBitmapCount] = {"HARDDSK", "CDROM",  "REMOTE", "FLOPPY", "DRIVER",
                                                 "RAM",     "JOINED", "SUBST",  "STACKER"};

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

// The main window's paint as the window procedure does it: the table view on the face colour.
LRESULT TablePainter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT)
    return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  paintedPixels += static_cast<uint64_t>(ps.rcPaint.right - ps.rcPaint.left) *
                   static_cast<uint64_t>(ps.rcPaint.bottom - ps.rcPaint.top);
  SelectObject(hdc, WindowState.FaceBrush);
  SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
  RECT client;
  GetClientRect(hwnd, &client);
  DrawTableView(hdc, static_cast<int>(client.right), 1);
  EndPaint(hwnd, &ps);
  return 0;
}

void BM_BlinkTick(benchmark::State& state) {
  platform::user::ResetForTest();
  ResetDriveTable();
  ResetWindowState();
  auto previous =
      platform::UsePc(std::make_unique<platform::SimulatedPc>(TwentyFourDrivesTwoLow()));
  for (int d = 1; d <= kLastDrive; ++d) {
    std::snprintf(DriveTable.FreeLimit[d], kLimitBytes, "0");
    std::snprintf(DriveTable.PercentLimit[d], kLimitBytes, "0");
  }
  std::snprintf(DriveTable.FreeLimit[4], kLimitBytes, "100");
  std::snprintf(DriveTable.PercentLimit[13], kLimitBytes, "1");

  WNDCLASS wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
  wc.lpfnWndProc = TablePainter;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszMenuName = "KOVA";
  wc.lpszClassName = "KOVA";
  RegisterClass(&wc);
  for (int i = 0; i < kTypeBitmapCount; ++i)
    WindowState.TypeBitmaps[i] = LoadBitmap(nullptr, kPictures[i]);
  WindowState.WidePen = CreatePen(PS_SOLID, 2, 0);
  WindowState.DashPen = CreatePen(PS_DASH, 0, 0);
  WindowState.FaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  MainWindow = CreateWindow("KOVA", "Ovametric", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 92, 90, 456,
                            240, nullptr, nullptr, nullptr, nullptr);
  ScanDrives();
  std::memcpy(DriveTable.PresentBefore, DriveTable.PresentNow, sizeof DriveTable.PresentBefore);
  ShowWindow(MainWindow, SW_SHOWNORMAL);
  UpdateWindow(MainWindow);  // fits the window to the table
  UpdateWindow(MainWindow);

  paintedPixels = 0;
  const uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) WARNBLINK(MainWindow, WM_TIMER, 2, 0);
  const double ticks = static_cast<double>(state.iterations());
  state.counters["allocs_per_tick"] =
      static_cast<double>(bench::AllocationCount() - allocationsBefore) / ticks;
  state.counters["pixels_painted_per_tick"] = static_cast<double>(paintedPixels) / ticks;
  state.counters["flagged_rows"] =
      (DriveTable.UnderFreeLimit[4] + DriveTable.UnderPercentLimit[13]);

  DestroyWindow(MainWindow);
  UnregisterClass("KOVA", nullptr);
  for (HBITMAP& b : WindowState.TypeBitmaps) DeleteObject(b);
  DeleteObject(WindowState.WidePen);
  DeleteObject(WindowState.DashPen);
  DeleteObject(WindowState.FaceBrush);
  ResetWindowState();
  ResetDriveTable();
  platform::UsePc(std::move(previous));
}

}  // namespace

BENCHMARK(BM_BlinkTick);

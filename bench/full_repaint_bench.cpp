// A whole repaint of the main window in each view, on 24 drives, as a view switch or a change of
// the drives present causes it: the erase and the table or chart painted by the program's own
// window procedure. Reports heap allocations per repaint (the target is none) and the pixels of
// the client area.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/alloc_counter.h"
#include "bench/twenty_four_disks.h"
#include "platform/gdi/gdi.h"
#include "platform/machine/current/current_pc.h"
#include "platform/simulated/simulated_pc.h"
#include "platform/user/session.h"
#include "platform/user/user.h"
#include "survey/drive_table.h"
#include "winapp/wndproc.h"
#include "winstate/window_state.h"

namespace {

void BM_FullRepaint(benchmark::State& state) {
  const bool chart = state.range(0) == 1;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ovametric-bench";
  std::filesystem::create_directories(folder);
  auto previous =
      platform::UsePc(std::make_unique<platform::SimulatedPc>(TwentyFourDisks(folder.string())));
  platform::user::ResetForTest(1024, 768);  // the fitted table of 24 rows is 561 high
  ResetDriveTable();
  ResetWindowState();
  WNDCLASS wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
  wc.lpfnWndProc = WNDPROC;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszMenuName = "KOVA";
  wc.lpszClassName = "KOVA";
  RegisterClass(&wc);
  MainWindow = CreateWindow("KOVA", "Ovametric", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 284, 144,
                            760, 384, nullptr, nullptr, nullptr, nullptr);
  WindowState.ChartMode = chart ? 1 : 0;
  ShowWindow(MainWindow, SW_SHOWNORMAL);
  UpdateWindow(MainWindow);  // the table's fit pass and the paint after it
  UpdateWindow(MainWindow);
  RECT client = {};
  GetClientRect(MainWindow, &client);

  uint64_t allocations = 0;
  for (auto _ : state) {
    InvalidateRect(MainWindow, nullptr, TRUE);
    const uint64_t before = bench::AllocationCount();
    UpdateWindow(MainWindow);
    allocations += bench::AllocationCount() - before;
  }
  const double repaints = static_cast<double>(state.iterations());
  state.counters["allocs_per_repaint"] = static_cast<double>(allocations) / repaints;
  state.counters["pixels_painted_per_repaint"] =
      static_cast<double>(client.right) * static_cast<double>(client.bottom);
  state.SetLabel(chart ? "chart" : "table");
  DestroyWindow(MainWindow);
  UnregisterClass("KOVA", nullptr);
  platform::UsePc(std::move(previous));
}
BENCHMARK(BM_FullRepaint)->Arg(0)->Arg(1);

}  // namespace

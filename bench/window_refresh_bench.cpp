// The window layer's part of a refresh tick: the timer message comes out of the queue, one row
// is invalidated and repainted at once, and a blink repaint follows; reports the heap allocations
// of one tick, which should be none.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user/session.h"
#include "resources/kova_resources.h"

namespace {

LRESULT RowPainter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    SetBkMode(hdc, TRANSPARENT);
    TextOut(hdc, 10, 40, " C: HARDDISK       2000.0 MB   1000.0 MB   50.0%", 48);
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (message == WM_TIMER) {
    RECT row = {0, 40, 446, 56};
    InvalidateRect(hwnd, &row, TRUE);
    UpdateWindow(hwnd);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void BM_RefreshTick(benchmark::State& state) {
  platform::user::ResetForTest();
  WNDCLASS wc = {};
  wc.lpfnWndProc = RowPainter;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.hInstance = resources::RegisterKovaResources();
  wc.lpszMenuName = "KOVA";
  wc.lpszClassName = "Bench";
  RegisterClass(&wc);
  HWND hwnd = CreateWindow("Bench", "Ovametric", WS_OVERLAPPEDWINDOW, 92, 90, 456, 240, nullptr,
                           nullptr, wc.hInstance, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetTimer(hwnd, 1, 1000, nullptr);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  uint64_t allocations = 0;
  for (auto _ : state) {
    platform::user::AdvanceClock(1000);
    const uint64_t before = bench::AllocationCount();
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    allocations += bench::AllocationCount() - before;
  }
  state.counters["allocations_per_tick"] = benchmark::Counter(
      static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  DestroyWindow(hwnd);
}
BENCHMARK(BM_RefreshTick);

}  // namespace

/*
 * UpdateWindow paints before it returns, so every pass times one finished repaint; `repaints`
 * divides the total and must be above zero.
 */
#include "bench/full_repaint_yardstick.h"

#include <chrono>

namespace bench {

double SecondsPerFullRepaint(HWND window, int repaints) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repaints; ++i) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / repaints;
}

}  // namespace bench

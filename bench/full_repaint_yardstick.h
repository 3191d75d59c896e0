// The yardstick of the tick benchmarks: a whole repaint of the same window in the same state, so
// that a tick can report what it costs as a share of repainting everything.
#pragma once

#include "platform/user/user.h"

namespace bench {

// The time of one whole repaint of the window (erased, then painted by its own procedure), in
// seconds, averaged over `repaints`.
double SecondsPerFullRepaint(HWND window, int repaints);

}  // namespace bench

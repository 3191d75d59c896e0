// Timers. A tick becomes WM_TIMER when the queue holds nothing else, so whatever loop runs
// (the main loop, a modal loop, a PeekMessage pump) serves it; one pending tick per timer.
#pragma once

#include "platform/user/user_types.h"

// Starts or restarts timer `id` of the window; the callback, when given, receives the tick instead
// of the window procedure. Answers the id (non-zero), or 0 when no timer is left. A window of null
// gets a fresh id.
UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC callback);
BOOL KillTimer(HWND hwnd, UINT id);

namespace platform::user {
// How many timers may run at once (16 unless set), so that running out can be tested.
inline constexpr int kDefaultTimerLimit = 16;
inline constexpr int kMaxTimers = 32;
void SetTimerLimit(int limit);
int TimerLimit();
int LiveTimers();
}  // namespace platform::user

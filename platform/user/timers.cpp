// Timers on the display's clock. A due timer becomes one WM_TIMER when the queue is read; ticks
// missed while the program was busy are not made up, as on Windows.
#include "platform/user/timers.h"

#include <algorithm>

#include "platform/display/display.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/user_trace.h"

namespace {

// With no display attached the clock reads 0; as a period is at least 1, a timer started then is
// not due until a display supplies the time.
DWORD Now() {
  UserState& u = User();
  return u.display ? u.display->Now() : 0;
}

// A null window matches too, which is how KillTimer reaches a windowless timer by its generated
// id.
TimerEntry* Find(HWND hwnd, UINT id) {
  for (TimerEntry& t : User().timers)
    if (t.inUse && t.hwnd == hwnd && t.id == id)
      return &t;
  return nullptr;
}

// Whether starting and stopping the timer shows in the trace: the program's own timers do; a
// control's (a scroll bar's repeat, an edit's caret), which the system's control classes keep
// for themselves, do not.
bool Traced(HWND hwnd) {
  const WindowObject* w = WindowOf(hwnd);
  // Must come before the class lookup: a negative classIndex cannot index the class table.
  if (w == nullptr || w->parent == nullptr || w->classIndex < 0)
    return true;
  return (User().classes[w->classIndex].wc.style & CS_GLOBALCLASS) == 0;
}

}  // namespace

namespace {

// A window's timer with the same id is overwritten in its slot, so a restart needs no free slot
// and passes by the limit. A null window takes a new slot each time.
UINT StartTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC callback, bool traced) {
  UserState& u = User();
  if (hwnd != nullptr && WindowOf(hwnd) == nullptr)
    return 0;
  // With a period of 0, TakeDueTimer would set the due time to now again, and the timer would be
  // due at every read.
  if (elapseMs == 0)
    elapseMs = 1;
  TimerEntry* t = hwnd != nullptr ? Find(hwnd, id) : nullptr;
  if (t == nullptr) {
    if (platform::user::LiveTimers() >= u.timerLimit)
      return 0;
    for (TimerEntry& free : u.timers)
      if (!free.inUse) {
        t = &free;
        break;
      }
    if (t == nullptr)
      return 0;
    if (hwnd == nullptr)
      id = u.nextFreeTimerId++;
  }
  *t = TimerEntry{true, hwnd, id, elapseMs, callback, Now() + elapseMs, false, traced};
  if (traced)
    TraceTimerStart(id, elapseMs);
  // Zero means failure to the caller, so a window's timer with id 0 is answered as 1; its entry
  // keeps id 0.
  return id != 0 ? id : 1;
}

}  // namespace

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC callback) {
  return StartTimer(hwnd, id, elapseMs, callback, Traced(hwnd));
}

UINT SetLayerTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC callback) {
  return StartTimer(hwnd, id, elapseMs, callback, false);
}

BOOL KillTimer(HWND hwnd, UINT id) {
  TimerEntry* t = Find(hwnd, id);
  if (t == nullptr)
    return FALSE;
  // Read before the entry is cleared, which would lose the flag.
  const bool traced = t->traced;
  *t = TimerEntry{};
  if (traced)
    TraceTimerStop(id);
  return TRUE;
}

void KillTimersOf(HWND hwnd) {
  for (TimerEntry& t : User().timers)
    if (t.inUse && t.hwnd == hwnd) {
      if (t.traced)
        TraceTimerStop(t.id);
      t = TimerEntry{};
    }
}

bool NextTimerDue(DWORD* due) {
  bool any = false;
  for (const TimerEntry& t : User().timers) {
    if (!t.inUse)
      continue;
    // The first live timer sets *due without reading it, so the caller need not initialise it;
    // with no timer it stays untouched.
    if (!any || t.due < *due)
      *due = t.due;
    any = true;
  }
  return any;
}

bool TakeDueTimer(HWND filter, MSG* msg, bool remove) {
  UserState& u = User();
  const DWORD now = Now();
  TimerEntry* best = nullptr;
  int bestIndex = -1;
  for (int i = 0; i < platform::user::kMaxTimers; ++i) {
    TimerEntry& t = u.timers[i];
    if (!t.inUse || t.due > now)
      continue;
    if (filter != nullptr && t.hwnd != filter)
      continue;
    // The longest overdue timer wins; on a tie the lower slot does.
    if (best == nullptr || t.due < best->due) {
      best = &t;
      bestIndex = i;
    }
  }
  if (best == nullptr)
    return false;
  // The token is the slot plus 1, so slot 0 differs from "no callback": slot 3 travels as 4.
  const LPARAM token = best->callback != nullptr ? bestIndex + 1 : 0;
  *msg = MSG{best->hwnd, WM_TIMER, best->id, token, now, u.cursor};
  if (remove) {
    const DWORD next = best->due + best->elapse;
    // With due 100 and period 50, a read at 120 gives 150 and keeps the rhythm; a read at 230
    // finds 150 already past and gives 280.
    best->due = next > now ? next : now + best->elapse;
  }
  return true;
}

TIMERPROC TimerCallbackFor(HWND hwnd, UINT id, LPARAM token) {
  UserState& u = User();
  if (token <= 0 || token > platform::user::kMaxTimers)
    return nullptr;
  const TimerEntry& t = u.timers[token - 1];
  // The slot may have been freed or reused since the message was made.
  if (!t.inUse || t.hwnd != hwnd || t.id != id)
    return nullptr;
  return t.callback;
}

namespace platform::user {

void SetTimerLimit(int limit) {
  // Lowering the limit stops no running timer; it only refuses new ones.
  User().timerLimit = std::clamp(limit, 0, kMaxTimers);
}

int TimerLimit() {
  return User().timerLimit;
}

int LiveTimers() {
  int n = 0;
  for (const TimerEntry& t : User().timers)
    if (t.inUse)
      ++n;
  return n;
}

}  // namespace platform::user

#include "dialogs/timer_start.h"

#include "winstate/app_names.h"

bool StartTimerOrAsk(HWND window, UINT id, UINT elapseMs, TIMERPROC callback) {
  while (SetTimer(window, id, elapseMs, callback) == 0) {
    // A box that cannot be shown counts as Cancel, so that no loop goes on without the user.
    if (MessageBox(window, "Too many clocks or timers", kClassName,
                   MB_ICONEXCLAMATION | MB_RETRYCANCEL) != IDRETRY) {
      DestroyWindow(window);
      return false;
    }
  }
  return true;
}

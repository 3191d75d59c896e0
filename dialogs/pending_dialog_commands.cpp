// The dialog commands and the alarm before their dialogs are built: each does nothing visible and
// says so in the trace.
#include "dialogs/dialog_commands.h"
#include "platform/trace.h"

void RunUpdateRateDialog(HWND) {
  platform::trace::Line({"pending", "update-rate"});
}

void RunWarningLimitsDialog(HWND) {
  platform::trace::Line({"pending", "warning-limits"});
}

void RunAboutDialog(HWND) {
  platform::trace::Line({"pending", "about"});
}

LRESULT WARNBLINK(HWND, UINT, UINT, DWORD) {
  return 0;
}

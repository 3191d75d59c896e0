// The help engine before its window is built: answers FALSE and says so in the trace.
#include "platform/trace.h"
#include "platform/user/help.h"

BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, DWORD) {
  platform::trace::Line(
      {"pending", "help", helpFile != nullptr ? helpFile : "", platform::trace::Hex(command, 4)});
  return FALSE;
}

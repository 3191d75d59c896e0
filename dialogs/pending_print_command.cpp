// Printing before it is built: does nothing visible and says so in the trace.
#include "dialogs/dialog_commands.h"
#include "platform/trace.h"

LRESULT PrintTable(HWND) {
  platform::trace::Line({"pending", "print"});
  return 0;
}

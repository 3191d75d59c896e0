// Printing the drive table: the state of a print command, the procedure of the modeless dialog
// "Printing OVA" (dialog 400) and the abort procedure that keeps messages flowing while the page
// is produced. The command itself is PrintTable (dialog_commands.h).
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

struct PrintingStateData {
  uint16_t PrintCancelled = 0;  // the user cancelled in "Printing OVA"; cleared by each command
  HWND PrintDialog = nullptr;   // "Printing OVA" while it exists
};

extern PrintingStateData PrintingState;

LRESULT PRINTDLGMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ABORTPROC(HDC printer, int error);

// What a run keeps about the console it started on, the flag that the critical-error handler
// raises, and the two handlers that DOS calls: Ctrl-C / Ctrl-Break and critical errors.
#pragma once

#include <cstdint>

namespace ova {

inline constexpr int kTextScreenBytes = 4000;  // 80 x 25 character and attribute bytes

struct RunState {
  uint16_t SavedCursorRow = 0;
  uint16_t SavedCursorColumn = 0;
  uint16_t MonoDisplay = 0;  // the text screen lies at B000h, else at B800h
  uint8_t SavedScreen[kTextScreenBytes] = {};
  uint16_t DiskErrorSeen = 0;  // 2 after a critical disk error; read by the presence test
  uint16_t Aborting = 0;       // OnUserAbort is under way
};

extern RunState Run;

// Reads the cursor position, the display kind and the text screen.
void SaveConsoleState();
// Copies the saved text screen back and puts the cursor where it was.
void RestoreConsoleState();

// Ctrl-C / Ctrl-Break, run at a DOS call boundary. Ends the run with exit code 1.
void OnUserAbort(int);
// A critical error with the error's AX word: never prompts, always fails the call.
int OnCriticalError(uint16_t ax);

}  // namespace ova

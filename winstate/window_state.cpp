/*
 * Holds the window state shared across the program and decides when a changed table refits the
 * window.
 */
#include "winstate/window_state.h"

WindowStateData WindowState;
HINSTANCE AppInstance = nullptr;
HWND MainWindow = nullptr;

void FitWindowAfterChange() {
  const bool normal = WindowState.ShowState == 0;
  // Minimized (1) or maximized (2) cancels a pending fit and leaves it to NoteSize.
  WindowState.FitWindowPending = normal ? 1 : 0;
  if (!normal)
    WindowState.FitOnRestore = 1;
}

void ResetWindowState() {
  WindowState = WindowStateData{};
  AppInstance = nullptr;
  MainWindow = nullptr;
}

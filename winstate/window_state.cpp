#include "winstate/window_state.h"

WindowStateData WindowState;
HINSTANCE AppInstance = nullptr;
HWND MainWindow = nullptr;

void ResetWindowState() {
  WindowState = WindowStateData{};
  AppInstance = nullptr;
  MainWindow = nullptr;
}

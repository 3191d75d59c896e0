#include "winapp/drive_wait_service.h"

#include <cstring>

#include "platform/user/session.h"
#include "platform/user/user.h"
#include "winstate/window_state.h"

void ServeWindowWhileDrivesWait() {
  // A scripted session (the headless display) runs its script between messages only, in time of
  // its own: there the paints owed are served without asking the display for more.
  if (std::strcmp(platform::user::DisplayName(), "headless") == 0) {
    if (MainWindow != nullptr)
      UpdateWindow(MainWindow);
    return;
  }
  // Asking for paints gathers what the display reports (the rest waits in the queue) and answers
  // another copy of the program that asks for this one.
  MSG message;
  while (PeekMessage(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&message);
}

// Opening a display, resetting the layer for tests, the clock, and the modal loop.
#include "platform/user/session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/display.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/messages.h"
#include "platform/user/single_instance.h"
#include "platform/user/windows.h"

namespace platform::user {

namespace {

// Chooses and opens the display from environment variables, and runs the modal loop on top of it.
// OpenDisplay keeps the display in the shared user state, where the clock and the name are read,
// and then loads the script if one is named. A desktop size is taken from text such as "800x600"
// and must lie between 200x150 and 4096x4096, else 640x480 is used. ResetForTest takes all this
// down before it builds a new headless display.
SIZE DesktopSizeFromEnvironment() {
  SIZE size = {640, 480};
  const char* text = std::getenv("OVAMETRIC_DESKTOP");
  int w = 0, h = 0;
  if (text != nullptr && std::sscanf(text, "%dx%d", &w, &h) == 2 && w >= 200 && h >= 150 &&
      w <= 4096 && h <= 4096)
    size = {w, h};
  return size;
}

}  // namespace

// Must follow the same choice as OpenDisplay: an unset or empty variable means SDL, an unknown
// name means no display.
bool DisplayAvailable() {
  const char* wanted = std::getenv("OVAMETRIC_DISPLAY");
  if (wanted != nullptr && std::strcmp(wanted, "headless") == 0)
    return true;
  if (wanted != nullptr && wanted[0] != '\0' && std::strcmp(wanted, "sdl") != 0)
    return false;
  return display::SdlDisplayReachable();
}

bool OpenDisplay(std::string* error) {
  UserState& u = User();
  if (u.display)
    return true;
  const char* wanted = std::getenv("OVAMETRIC_DISPLAY");
  std::string reason;
  if (wanted != nullptr && std::strcmp(wanted, "headless") == 0) {
    const SIZE size = DesktopSizeFromEnvironment();
    u.display = display::MakeHeadlessDisplay(size.cx, size.cy, TheDisplayClient());
  } else if (wanted == nullptr || wanted[0] == '\0' || std::strcmp(wanted, "sdl") == 0) {
    u.display = display::MakeSdlDisplay(TheDisplayClient(), &reason);
  } else {
    reason =
        std::string("unknown display \"") + wanted + "\" (OVAMETRIC_DISPLAY is headless or sdl)";
  }
  if (!u.display) {
    if (error != nullptr)
      *error = reason;
    return false;
  }
  DesktopHandle();
  const char* script = std::getenv("OVAMETRIC_SCRIPT");
  if (script != nullptr && script[0] != '\0') {
    std::string scriptError;
    if (!LoadScript(script, &scriptError)) {
      // Without this the display would stay open after the failure, and the next call would return
      // true at once with no script loaded.
      u.display.reset();
      if (error != nullptr)
        *error = scriptError;
      return false;
    }
  }
  return true;
}

const char* DisplayName() {
  UserState& u = User();
  return u.display ? u.display->Name() : "";
}

void ResetForTest(int width, int height) {
  UserState& u = User();
  ReleaseInstance();
  u.display.reset();
  ResetUserState();
  LoadScriptText("", "");
  u.display = display::MakeHeadlessDisplay(width, height, TheDisplayClient());
  DesktopHandle();
}

void AdvanceClock(DWORD ms) {
  UserState& u = User();
  if (u.display)
    u.display->Advance(ms);
}

bool StopRequested() {
  return User().stopping;
}

// Reads messages for all windows, not just its own, and checks *done before each one, so a handler
// that sets it ends the loop after the current message.
bool RunModalLoop(HWND window, HWND owner, const bool* done, ModalFilter filter, void* context) {
  // Only an owner that was enabled is enabled again, so a nested loop over the same owner does not
  // free it while the outer loop still runs.
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled)
    EnableWindow(owner, FALSE);
  bool normalEnd = true;
  while (!*done && IsWindow(window)) {
    if (StopRequested()) {
      normalEnd = false;
      break;
    }
    MSG msg;
    if (!TakeMessage(&msg, nullptr, 0, 0, true)) {
      if (!WaitForWork()) {
        normalEnd = false;
        break;
      }
      continue;
    }
    if (msg.message == WM_QUIT) {
      // This loop has taken the quit out of the queue; posting it again with its exit code lets
      // the outer loop end too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      normalEnd = false;
      break;
    }
    if (filter != nullptr && filter(&msg, context))
      continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // The owner may have been destroyed while the loop ran.
  if (ownerWasEnabled && IsWindow(owner))
    EnableWindow(owner, TRUE);
  return normalEnd;
}

}  // namespace platform::user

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

// The headless desktop's size from OVAMETRIC_DESKTOP, "WIDTHxHEIGHT" (640x480 when unset); a
// value that is not such a size within the limits is refused with the reason.
bool DesktopSizeFromEnvironment(SIZE* size, std::string* error) {
  *size = {640, 480};
  const char* text = std::getenv("OVAMETRIC_DESKTOP");
  if (text == nullptr || text[0] == '\0')
    return true;
  long parts[2] = {0, 0};
  int part = 0;
  bool valid = true;
  bool digits = false;
  for (const char* c = text; valid && *c != '\0'; ++c) {
    if (*c >= '0' && *c <= '9') {
      digits = true;
      // Digits stop being added once the value passes 100000, so a long run of them cannot
      // overflow. The most it can reach is 1000009, still far above the 4096 limit and so refused.
      if (parts[part] <= 100000)
        parts[part] = parts[part] * 10 + (*c - '0');
    } else if (*c == 'x' && part == 0 && digits) {
      // One 'x' is accepted, and only after a digit. Clearing `digits` demands another digit
      // behind it: "800x600" passes, "800x" and "x600" do not.
      part = 1;
      digits = false;
    } else {
      valid = false;
    }
  }
  valid = valid && part == 1 && digits && parts[0] >= 200 && parts[0] <= 4096 && parts[1] >= 150 &&
          parts[1] <= 4096;
  if (!valid) {
    *error = std::string(
                 "OVAMETRIC_DESKTOP must be WIDTHxHEIGHT in pixels, 200 to 4096 by 150 to "
                 "4096, not \"") +
             text + "\"";
    return false;
  }
  *size = {static_cast<LONG>(parts[0]), static_cast<LONG>(parts[1])};
  return true;
}

}  // namespace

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
  // An open display is kept as it is; the environment and the script are not read again.
  if (u.display)
    return true;
  const char* wanted = std::getenv("OVAMETRIC_DISPLAY");
  std::string reason;
  if (wanted != nullptr && std::strcmp(wanted, "headless") == 0) {
    SIZE size;
    if (!DesktopSizeFromEnvironment(&size, &reason)) {
      if (error != nullptr)
        *error = reason;
      return false;
    }
    u.display = display::MakeHeadlessDisplay(size.cx, size.cy, TheDisplayClient());
  } else if (wanted == nullptr || wanted[0] == '\0' || std::strcmp(wanted, "sdl") == 0) {
    u.display = display::MakeSdlDisplay(TheDisplayClient(), &reason);
  } else {
    reason =
        std::string("unknown display \"") + wanted + "\" (OVAMETRIC_DISPLAY is headless or sdl)";
  }
  // Reached both when SDL could not be opened and when the name is unknown; `reason` holds the
  // cause.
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
      // The display is given up again, or a later call would find it open and report success
      // without the script.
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
  // Empty text leaves the state unloaded and clears the old script's position and errors.
  // Registered verbs stay.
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

bool RunModalLoop(HWND window, HWND owner, const bool* done, ModalFilter filter, void* context) {
  // Remembered so that a nested loop with the same owner finds it already disabled and leaves it
  // so; the outer loop, which disabled it, enables it again.
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled)
    EnableWindow(owner, FALSE);
  bool normalEnd = true;
  // Both conditions are tested again after each message, because handling one may set *done or
  // destroy the window.
  while (!*done && IsWindow(window)) {
    if (StopRequested()) {
      normalEnd = false;
      break;
    }
    MSG msg;
    const ModalStep step = NextModalStep(&msg);
    if (step == ModalStep::kEnd) {
      normalEnd = false;
      break;
    }
    // Nothing was put in `msg` this time, so go back and test the end conditions before trying
    // again.
    if (step == ModalStep::kWaited)
      continue;
    // A message the filter has handled must not be translated or dispatched as well, or it would
    // act twice.
    if (filter != nullptr && filter(&msg, context))
      continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // The owner may have been destroyed by a message served in the loop.
  if (ownerWasEnabled && IsWindow(owner))
    EnableWindow(owner, TRUE);
  return normalEnd;
}

}  // namespace platform::user

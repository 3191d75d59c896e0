// Where the windows appear and where input and time come from. The window layer owns every window's
// pixels (each top-level window draws into a surface of its own); a display shows them and feeds
// input back through the injection calls of platform/user/session.h.
#pragma once

#include <memory>
#include <string>

#include "platform/user/user_types.h"

namespace platform::display {

inline constexpr DWORD kNoDeadline = 0xFFFFFFFF;

class Display {
 public:
  virtual ~Display() = default;
  virtual const char* Name() const = 0;
  virtual SIZE ScreenSize() const = 0;
  // Milliseconds since the display opened.
  virtual DWORD Now() = 0;
  // Waits until input was injected, the clock reached `deadline`, or a script step ran. Answers
  // false when nothing more can ever come (the script ended, the host closed the display).
  virtual bool Wait(DWORD deadline) = 0;
  // Gathers input that is already waiting, without blocking.
  virtual void Poll() = 0;
  // A top-level window was shown, hidden, moved, sized, minimized, restored, retitled or raised.
  virtual void WindowChanged(HWND hwnd) = 0;
  // Pixels of a top-level window (or the open menu) changed.
  virtual void PixelsChanged(HWND hwnd) = 0;
  virtual void WindowDestroyed(HWND hwnd) = 0;
  // Bring the window to the front and give it the keyboard.
  virtual void Raise(HWND hwnd) = 0;
  virtual void Beep(UINT type) = 0;
  // Headless: moves the virtual clock; real displays ignore it.
  virtual void Advance(DWORD) {}
};

std::unique_ptr<Display> MakeHeadlessDisplay(int width, int height);
// Null with a reason when the SDL display module, SDL2 or a host display cannot be had.
std::unique_ptr<Display> MakeSdlDisplay(std::string* error);
bool SdlDisplayReachable();

}  // namespace platform::display

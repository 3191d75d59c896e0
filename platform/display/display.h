// Where the windows appear and where input and time come from. The window layer owns every window
// and its pixels (each top-level window draws into a surface of its own). It tells a display what
// each top-level window looks like (a WindowView) and where the open menu is (a MenuView); the
// display shows them and hands the host's input back through the DisplayClient it was made with.
// A display never looks inside a window: an HWND is only the name of one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/windows_types.h"
#include "platform/gdi/gdi_types.h"

namespace platform::display {

inline constexpr DWORD kNoDeadline = 0xFFFFFFFF;

// `width` x `height` pixels, 0x00RRGGBB, rows `stride` pixels apart. They stay valid until the
// window layer next tells the display about the same window (or menu) or destroys the window.
struct Picture {
  const uint32_t* pixels = nullptr;  // null: nothing drawn yet
  int width = 0;
  int height = 0;
  int stride = 0;
};

// A top-level window as a host window shows it: the part inside its frame and below its caption
// (the menu bar and the client area). The host draws a frame of its own and shows the caption.
struct WindowView {
  const char* caption = "";  // valid during the call
  bool visible = false;
  bool minimized = false;
  bool maximized = false;  // maximized (when minimized: it comes back maximized)
  bool topmost = false;
  bool sizable = false;      // the user may size it
  bool captioned = false;    // it has a caption; without one the host window has no title bar
  bool minimizeBox = false;  // it has a minimize box; without one the host offers no minimize
  bool maximizeBox = false;  // the same for maximizing
  bool active = false;       // the active window, which has the keyboard
  bool enabled = true;       // it takes input (a window that waits for a box of its own does not)
  // The top-level window that owns it (a dialog's main window), null for none: the host keeps an
  // owned window above its owner and shows it as the owner's dialog.
  HWND owner = nullptr;
  RECT shown = {};     // the shown part, on the screen
  RECT restored = {};  // where the shown part goes when the window is restored
  // The shown part's pixels; where they do not reach as far as `shown`, the rest is black.
  Picture picture;
  // The window's icon, 0xAARRGGBB (alpha 0 where it is transparent); null pixels for none. Valid
  // during the call.
  Picture icon;
};

// The menu the user has open, drawn above every window.
struct MenuView {
  bool open = false;
  HWND window = nullptr;  // the top-level window whose menu it is
  POINT at = {};          // its top-left corner on the screen
  Picture picture;
};

enum class MouseButton { kLeft, kRight };
// What the user asked of a host window through the host's own frame and title bar.
enum class HostCommand { kClose, kMinimize, kRestore, kMaximize };
enum class ScriptStep {
  kNone,   // no script is loaded
  kInput,  // a line gave input
  kWait,   // a line asked for time to pass
  kEnded,  // the script is over (also after "stop")
};

// The window layer's side, called by a display from inside Wait and Poll. The calls that carry
// input answer whether they gave the program work: a message now waits in its queue.
class DisplayClient {
 public:
  // A key went down or up: a virtual-key code (platform/base/virtual_keys.h).
  virtual bool Key(UINT vk, bool down) = 0;
  // A key went down and typed `character` (Latin-1, the program's character set) under the
  // host's keyboard layout; `vk` is 0 for a character that came without a key of its own (the
  // end of a compose sequence, a key the virtual keys do not name).
  virtual bool TypedKey(UINT vk, unsigned char character) = 0;
  // A button went down or up over pixel `at` of the shown part of `window`, or over point `at` of
  // the screen when `window` is null (the open menu, which the display shows where it was told).
  virtual bool Mouse(HWND window, POINT at, MouseButton button, bool down) = 0;
  // The pointer moved to `at` (as for Mouse; outside the window while a press that began there
  // is held) with these buttons held. Moves with no button held change only where it is.
  virtual bool MouseMoved(HWND window, POINT at, bool leftHeld, bool rightHeld) = 0;
  // The wheel turned by `notches` (positive: away from the user) with the pointer at `at`.
  virtual bool Wheel(HWND window, POINT at, int notches) = 0;
  virtual bool Command(HWND window, HostCommand command) = 0;
  // The user moved a host window: the shown part's top-left corner is now `at` on the screen.
  virtual bool Moved(HWND window, POINT at) = 0;
  // The user sized a host window: the shown part is now `size`.
  virtual bool Sized(HWND window, SIZE size) = 0;
  // A host window got the keyboard.
  virtual bool FocusGained(HWND window) = 0;
  // Serves what other programs ask of this one (a copy started later asking for the window).
  virtual bool ServeRequests() = 0;
  // The descriptors (at most `capacity`) that become readable when ServeRequests has work, so a
  // display can sleep on them beside its own input; their count.
  virtual int RequestHandles(int* handles, int capacity) = 0;
  // Whether a window waits to be painted.
  virtual bool PaintPending() = 0;
  // Runs the input script up to the next line that gives input or asks for `*waitMs` to pass.
  virtual ScriptStep RunScriptStep(DWORD* waitMs) = 0;
  // Whether the session was told to end (a script's "stop").
  virtual bool Stopping() = 0;

 protected:
  ~DisplayClient() = default;
};

class Display {
 public:
  virtual ~Display() = default;
  virtual const char* Name() const = 0;
  virtual SIZE ScreenSize() const = 0;
  // Milliseconds since the display opened.
  virtual DWORD Now() = 0;
  // Waits until input was handed over, the clock reached `deadline`, or a script step ran.
  // Answers false when nothing more can ever come (the script ended, the host closed the display).
  virtual bool Wait(DWORD deadline) = 0;
  // Gathers input that is already waiting, without blocking.
  virtual void Poll() = 0;
  // A top-level window was made, shown, hidden, moved, sized, minimized, restored, retitled or
  // activated.
  virtual void WindowChanged(HWND window, const WindowView& view) = 0;
  // Pixels of a top-level window changed, or its surface moved to `picture`.
  virtual void PixelsChanged(HWND window, const Picture& picture) = 0;
  virtual void WindowDestroyed(HWND window) = 0;
  // The open menu opened, changed or closed.
  virtual void MenuChanged(const MenuView& menu) = 0;
  // Bring the top-level window to the front and give it the keyboard.
  virtual void Raise(HWND window) = 0;
  virtual void Beep(UINT type) = 0;
  // Headless: moves the virtual clock; real displays ignore it.
  virtual void Advance(DWORD) {}
};

// A display calls `client` until it is destroyed.
std::unique_ptr<Display> MakeHeadlessDisplay(int width, int height, DisplayClient* client);
// Null with a reason when the SDL display module, SDL2 or a host display cannot be had.
std::unique_ptr<Display> MakeSdlDisplay(DisplayClient* client, std::string* error);
bool SdlDisplayReachable();

}  // namespace platform::display

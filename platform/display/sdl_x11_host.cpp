// Part of the SDL display module (see sdl_x11_host.h). Xlib is used on the connection SDL opened,
// through the window's system information.
#include "platform/display/sdl_x11_host.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace platform::display {

namespace {

struct XWindow {
  ::Display* display = nullptr;
  ::Window window = 0;
};

XWindow XWindowOf(SDL_Window* window) {
  XWindow x;
  if (window == nullptr)
    return x;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return x;
  x.display = info.info.x11.display;
  x.window = info.info.x11.window;
  return x;
}

::Atom AtomOf(::Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

// The layout of _MOTIF_WM_HINTS, which openbox and most window managers read for the buttons
// and functions they offer a window.
struct MotifHints {
  unsigned long flags;
  unsigned long functions;
  unsigned long decorations;
  long inputMode;
  unsigned long status;
};
constexpr unsigned long kMotifFunctions = 1, kMotifDecorations = 2;
constexpr unsigned long kFunctionResize = 2, kFunctionMove = 4, kFunctionMinimize = 8,
                        kFunctionMaximize = 16, kFunctionClose = 32;
constexpr unsigned long kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16,
                        kDecorMinimize = 32, kDecorMaximize = 64;

// An X error raised by a request made while this is in force is noted instead of ending the
// program; the requests are synchronised before it ends.
bool& ErrorSeen() {
  static bool seen = false;
  return seen;
}
int NoteError(::Display*, XErrorEvent*) {
  ErrorSeen() = true;
  return 0;
}
class TrapErrors {
 public:
  explicit TrapErrors(::Display* display) : display_(display) {
    XSync(display_, False);
    ErrorSeen() = false;
    before_ = XSetErrorHandler(NoteError);
  }
  ~TrapErrors() {
    XSync(display_, False);
    XSetErrorHandler(before_);
  }

 private:
  ::Display* display_;
  int (*before_)(::Display*, XErrorEvent*);
};

}  // namespace

void SetHostFunctions(SDL_Window* window, bool minimize, bool maximize, bool sizable) {
  const XWindow x = XWindowOf(window);
  if (x.display == nullptr)
    return;
  MotifHints hints = {};
  hints.flags = kMotifFunctions | kMotifDecorations;
  hints.functions = kFunctionMove | kFunctionClose | (sizable ? kFunctionResize : 0) |
                    (minimize ? kFunctionMinimize : 0) | (maximize ? kFunctionMaximize : 0);
  hints.decorations = kDecorBorder | kDecorTitle | kDecorMenu | (sizable ? kDecorResize : 0) |
                      (minimize ? kDecorMinimize : 0) | (maximize ? kDecorMaximize : 0);
  const ::Atom motif = AtomOf(x.display, "_MOTIF_WM_HINTS");
  XChangeProperty(x.display, x.window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&hints), 5);
  XFlush(x.display);
}

void SetHostOwner(SDL_Window* window, SDL_Window* owner) {
  const XWindow x = XWindowOf(window);
  if (x.display == nullptr)
    return;
  const XWindow o = XWindowOf(owner);
  ::Atom type = AtomOf(x.display, o.display != nullptr ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                                       : "_NET_WM_WINDOW_TYPE_NORMAL");
  XChangeProperty(x.display, x.window, AtomOf(x.display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
  if (o.display != nullptr)
    XSetTransientForHint(x.display, x.window, o.window);
  else
    XDeleteProperty(x.display, x.window, XA_WM_TRANSIENT_FOR);
  XFlush(x.display);
}

bool HostWindowManagerRuns(SDL_Window* window) {
  const XWindow x = XWindowOf(window);
  if (x.display == nullptr)
    return true;  // not X: the host's compositor has the focus in hand
  const std::string selection = "WM_S" + std::to_string(DefaultScreen(x.display));
  return XGetSelectionOwner(x.display, AtomOf(x.display, selection.c_str())) != 0;
}

void GiveHostFocus(SDL_Window* window) {
  const XWindow x = XWindowOf(window);
  if (x.display == nullptr)
    return;
  // Between the check and the request the window may go (a window it does not reach is no
  // fault of the program's).
  TrapErrors trap(x.display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x.display, x.window, &attributes) != 0 &&
      attributes.map_state == IsViewable)
    XSetInputFocus(x.display, x.window, RevertToParent, CurrentTime);
}

bool RingHostBell(SDL_Window* window) {
  const XWindow x = XWindowOf(window);
  if (x.display == nullptr)
    return false;
  XBell(x.display, 0);
  XFlush(x.display);
  return true;
}

int HostConnection(SDL_Window* window) {
  const XWindow x = XWindowOf(window);
  return x.display != nullptr ? ConnectionNumber(x.display) : -1;
}

bool HostEventsQueued(SDL_Window* window) {
  const XWindow x = XWindowOf(window);
  if (x.display == nullptr)
    return false;
  XFlush(x.display);
  return XEventsQueued(x.display, QueuedAlready) > 0;
}

}  // namespace platform::display

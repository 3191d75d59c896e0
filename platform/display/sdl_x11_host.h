// Part of the SDL display module: what the display asks of an X desktop directly, where SDL has
// no call for it. Every call does nothing (or answers "no") for a window that SDL does not show
// through X11, so the display runs unchanged on Wayland.
#pragma once

#include <SDL2/SDL.h>

namespace platform::display {

// The host buttons and functions a window offers: where the window has no minimize (maximize)
// box of its own, the host offers none either. Set before the window is first shown.
void SetHostFunctions(SDL_Window* window, bool minimize, bool maximize, bool sizable);
// Typed as a dialog (_NET_WM_WINDOW_TYPE_DIALOG) and transient for `owner`, or, with no owner,
// a normal window that is transient for nothing. Set before the window is first shown.
void SetHostOwner(SDL_Window* window, SDL_Window* owner);
// Whether a window manager runs on the window's screen (one holds the screen's WM_Sn selection):
// where none does, nobody but the program moves the keyboard focus.
bool HostWindowManagerRuns(SDL_Window* window);
// Gives the window the X keyboard focus when it is viewable.
void GiveHostFocus(SDL_Window* window);
// Rings the X server's bell; false where the window is not shown through X11.
bool RingHostBell(SDL_Window* window);
// The descriptor of the X connection (-1 where the window is not shown through X11), for a wait
// over it and other descriptors.
int HostConnection(SDL_Window* window);
// Sends the requests Xlib holds back; then whether events already read from the X connection
// wait in Xlib's queue (a wait on the connection would not see them).
bool HostEventsQueued(SDL_Window* window);

}  // namespace platform::display

// The window layer's own controls, beyond the Windows calls: which display it runs on, the clock,
// input injection, the desktop picture, the script, and the modal-loop machinery that message
// boxes, menus and dialogs share.
#pragma once

#include <string>

#include "platform/gdi/surface.h"
#include "platform/user/user_types.h"

namespace platform::user {

// Opens the display that OVAMETRIC_DISPLAY names: "headless" (a 640 x 480 desktop in memory,
// OVAMETRIC_DESKTOP=WxH to change it, a virtual clock, input from OVAMETRIC_SCRIPT) or "sdl" (real
// windows). Unset: SDL2 when an X or Wayland display is reachable. False with a reason when none
// can be had. Opening again is a no-op.
bool OpenDisplay(std::string* error);
// Whether OpenDisplay would succeed, without opening anything.
bool DisplayAvailable();
// The name of the open display ("headless", "sdl"), "" when none.
const char* DisplayName();

// Tells the desktop's notification service (org.freedesktop.Notifications on the session bus)
// `summary` and `body` under the program's name and icon, and traces it. On the headless display
// the notice is only traced. Without a session bus or a notification service nothing is shown and
// nothing is said.
void ShowDesktopNotice(const char* summary, const char* body);

// What the layer holds now, so that a long run can show that nothing is leaked: windows (the
// desktop not counted) and menus; LiveTimers is in timers.h.
int LiveWindows();
int LiveMenus();

// Tests: destroys every window, class, menu, timer and message, and opens a fresh headless display
// of the given size with its clock at 0 and no script.
void ResetForTest(int width = 640, int height = 480);
// Tests and scripts: moves the headless clock on; timers that fall due tick in order as the
// queue is read. Under SDL2 the clock is real and this does nothing.
void AdvanceClock(DWORD ms);

// The desktop as the user sees it: wallpaper colour, windows in their order, icons of minimized
// windows with their titles, an open menu on top.
const gdi::Surface& ComposeDesktop();
bool WriteDesktopPng(const std::string& path);

// Input as a user gives it; the messages go through the queue as from a keyboard and a mouse.
// Keys are virtual keys; letters and digits are their upper-case characters.
void InjectKey(UINT vk, bool down);
// A character typed: the key down and up, with Shift around it where a US keyboard needs it.
void InjectCharacter(char c);
// A key down that typed `c` under the host's keyboard layout, whatever a US keyboard would have
// typed with it; with `vk` 0 the character alone.
void InjectTypedKey(UINT vk, char c);
// A mouse button (WM_LBUTTONDOWN / WM_LBUTTONUP or the right button) at a screen point, or the
// pointer moved there (WM_MOUSEMOVE: it reaches a window only while a button is held or a window
// has captured the mouse; moves the program has not read yet are merged).
void InjectMouse(int x, int y, UINT buttonMessage);
// The wheel turned `notches` (positive: away from the user) over a screen point: WM_MOUSEWHEEL
// to the window under it.
void InjectWheel(int x, int y, int notches);
void InjectClick(int x, int y);

// Runs a modal loop for `window` until `*done` is set, the window is destroyed, or the session is
// stopping: the owner (may be null) is disabled meanwhile and enabled again after; every message
// of every window is served, timers included. `filter`, when given, sees each message first and
// answers true when it has handled it (as IsDialogMessage does). Answers false when the loop ended
// because the session is stopping or WM_QUIT arrived (the quit is posted again for the outer loop).
using ModalFilter = bool (*)(MSG* message, void* context);
bool RunModalLoop(HWND window, HWND owner, const bool* done, ModalFilter filter, void* context);
// True once the script said "stop" or the display is closing: modal loops end with Cancel.
bool StopRequested();

// The script: one command a line, '#' starts a comment. Built-in verbs:
//   wait MS            let MS milliseconds pass (the clock headless, real time under SDL2)
//   menu ID            choose menu command ID of the active window (posts WM_COMMAND)
//   click X Y          left click at a screen point
//   click-client X Y   left click at a client point of the active window
//   mouse-down X Y     press the left button at a screen point and hold it
//   mouse-move X Y     move the pointer to a screen point
//   mouse-up X Y       let the left button go at a screen point
//   wheel X Y N        turn the wheel N notches over a screen point (negative: toward the user)
//   type TEXT          type the rest of the line
//   key NAME           press a named key: Enter, Escape, Tab, Space, Backspace, Delete, Home, End,
//                      Left, Right, Up, Down, PageUp, PageDown, F1..F12, Alt, a letter or digit;
//                      prefixes Alt+, Shift+, Ctrl+ hold those keys around it
//   minimize, maximize, restore   the active window, as from its caption buttons
//   snapshot FILE      write the desktop as a PNG (relative to the script's folder)
//   stop               end the session: modal loops cancel, windows are closed
// Dialogs add (platform/user/dialogs/dialog_script.cpp), acting on the active dialog:
//   click-item ID [X Y]            left click on control ID (its centre, or X Y of its window)
//   drag-item ID X0 Y0 X1 Y1       press at X0 Y0 of control ID, move to X1 Y1, release there
//   press-item ID [X Y]            press the left button on control ID and hold it
//   release                        let the button go where press-item pressed it
//   (a negative X or Y counts from the control's right or bottom edge)
// A later layer adds verbs of its own with RegisterScriptCommand; the
// handler gets the rest of the line and answers false with a message for a bad command.
using ScriptCommand = bool (*)(const std::string& arguments, std::string* error);
bool RegisterScriptCommand(const std::string& verb, ScriptCommand command);
// Loads a script now (tests; OpenDisplay reads OVAMETRIC_SCRIPT itself). False when unreadable.
bool LoadScript(const std::string& path, std::string* error);
void LoadScriptText(const std::string& text, const std::string& folder);
// Errors of script lines so far, "LINE: message" each, one a line.
const std::string& ScriptErrors();

}  // namespace platform::user

// Window classes and windows: creation, placement, show state, text, enabling, focus, lookup.
//
// A window's rectangle and its client rectangle relate as on Windows 3.1 at VGA resolution: a
// thick frame of 5 pixels a side (4 of frame and the 1-pixel border), a caption of 19 (18 and its
// dividing line), a menu bar of 19 (18 and its line). All windows live on one thread.
#pragma once

#include "platform/user/user_types.h"

ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass);

// Sends WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE before it returns, then WM_SIZE
// and WM_MOVE; null when the class is unknown, when WM_NCCREATE answers 0 or WM_CREATE answers -1.
// A null menu of an overlapped or popup window takes the class menu; a child's "menu" is its id.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param);
// Destroys the window, its children and the windows it owns (WM_DESTROY, then WM_NCDESTROY),
// kills its timers and drops its posted messages.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Answers whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int showCommand);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);

// Screen coordinates for the window rectangle; the client rectangle is (0, 0, width, height).
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// The window rectangle that holds a client rectangle, for a style and a menu bar.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu);
HWND GetDesktopWindow();
// The deepest visible and enabled-or-not window at a screen point (the desktop when none).
HWND WindowFromPoint(POINT point);

BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);

// Answers whether the window was disabled before; sends WM_ENABLE on a change. Disabled windows
// take no mouse or keyboard input; disabling the focus window takes the focus away.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// Finds a top-level window by class name and/or caption (null matches any). In a second instance
// of the program this reaches the first instance's windows too (see single_instance.h).
HWND FindWindow(LPCSTR className, LPCSTR windowName);

// Answers the window that had the focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();

HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
BOOL IsChild(HWND parent, HWND hwnd);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
// The window procedure, which GetWindowLong cannot hold in 32 bits here; subclassing uses these.
WindowProc GetWindowProc(HWND hwnd);
WindowProc SetWindowProc(HWND hwnd, WindowProc procedure);
LRESULT CallWindowProc(WindowProc procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
int GetClassName(HWND hwnd, LPSTR buffer, int size);
HINSTANCE GetWindowInstance(HWND hwnd);

// The default handling of every message a window procedure does not handle itself.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

int GetSystemMetrics(int index);
DWORD GetSysColor(int index);
// A solid brush of a system colour, owned by the window layer (never deleted by callers).
HBRUSH GetSysColorBrush(int index);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);

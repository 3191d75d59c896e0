// The message queue of the one thread: posted and input messages first, then paints, then timers;
// WM_QUIT once PostQuitMessage was called and nothing is posted.
#pragma once

#include "platform/user/user_types.h"

// Waits for a message of any window of the task (hwnd null) or of one window; FALSE on WM_QUIT.
BOOL GetMessage(MSG* message, HWND hwnd, UINT first, UINT last);
// Looks without waiting; with PM_REMOVE takes the message out of the queue.
BOOL PeekMessage(MSG* message, HWND hwnd, UINT first, UINT last, UINT removal);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure at once (one thread) and answers its result.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Turns key-down messages into WM_CHAR and WM_SYSCHAR messages posted after them.
BOOL TranslateMessage(const MSG* message);
// Calls the window procedure, or a timer's callback for WM_TIMER with a callback.
LRESULT DispatchMessage(const MSG* message);
void PostQuitMessage(int exitCode);
// Milliseconds on the display's clock (virtual headless, real under SDL2).
DWORD GetTickCount();
DWORD GetMessageTime();
BOOL WaitMessage();

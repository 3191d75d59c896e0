// Painting: device contexts on windows, update regions, WM_PAINT.
#pragma once

#include "platform/user/user_types.h"

// A context on the client area (clipped to it and to the parents' client areas).
HDC GetDC(HWND hwnd);
// A context on the whole window, frame included.
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// Adds the rectangle (client coordinates; null: the whole client area) to the update region; with
// erase, the background is erased by the next BeginPaint. Without WS_CLIPCHILDREN the parent's
// paint covers its children, so the children under the rectangle are invalidated too, their frames
// included.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Sends WM_PAINT at once when the update region is not empty or the frame needs painting.
BOOL UpdateWindow(HWND hwnd);
// Paints the frame when it needs it (WM_NCPAINT), erases the background when asked
// (WM_ERASEBKGND), answers a context clipped to the update region and validates it; EndPaint
// releases the context.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// Text in a rectangle: alignment, vertical centring of one line, word breaks, "&" prefixes
// underlined. Answers the height of the text drawn.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);

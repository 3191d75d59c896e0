// The procedure of the main window.
#pragma once

#include "platform/user/user_types.h"

LRESULT WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

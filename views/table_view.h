// The drive table drawn as text lines: on the main window (onScreen 1, width the client width)
// or on a printer page (onScreen 0, width the printable width, with the page heading).
#pragma once

#include "platform/gdi/gdi.h"

void DrawTableView(HDC hdc, int width, int onScreen);

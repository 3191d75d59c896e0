// Drive-type pictures drawn at any size: the whole bitmap stretched or shrunk onto a rectangle in
// the context's current logical coordinates, so that one small picture serves the screen, the
// chart's mapping and a printer page.
#pragma once

#include "platform/gdi/gdi.h"

// The bitmap stays the caller's.
void DrawStretchedBitmap(HDC hdc, HBITMAP bitmap, int x, int y, int w, int h);

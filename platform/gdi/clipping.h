// The clip region of a context and the visibility test.
#pragma once

#include "platform/gdi/gdi_types.h"

// TRUE when some pixel of the rectangle (logical coordinates) lies in the clip region.
BOOL RectVisible(HDC hdc, const RECT* rect);
BOOL PtVisible(HDC hdc, int x, int y);
// The bounding box of the clip region in logical coordinates; answers the region kind.
int GetClipBox(HDC hdc, RECT* rect);
// Narrow the clip region (logical coordinates); answer the region kind.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
// Replaces the clip region by a copy of `region` (device coordinates); null: the whole area.
int SelectClipRgn(HDC hdc, HRGN region);

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// destination = a op b (RGN_AND, RGN_OR, RGN_DIFF, RGN_COPY); answers the region kind.
int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode);
int GetRgnBox(HRGN region, RECT* rect);

// Lines and filled shapes in logical coordinates.
#pragma once

#include "platform/gdi/gdi_types.h"

// Moves the current position; MoveTo answers the previous one as MAKELONG(x, y).
DWORD MoveTo(HDC hdc, int x, int y);
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL GetCurrentPositionEx(HDC hdc, POINT* position);
// A line with the selected pen from the current position up to, not including, (x, y), which
// becomes the current position. A dashed pen's pattern starts again at every MoveTo and runs on
// across LineTo calls; in the opaque background mode its gaps take the background colour.
BOOL LineTo(HDC hdc, int x, int y);
// Fills the polygon with the selected brush (alternate rule: pixels whose top-left corner lies
// inside, left edges in, right and bottom edges out, so polygons that share an edge never
// overlap) and outlines it with the selected pen.
BOOL Polygon(HDC hdc, const POINT* points, int count);
// Brush-filled, pen-outlined rectangle covering left..right-1, top..bottom-1.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
// Fills left..right-1, top..bottom-1 with `brush`, without a pen.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
// A one-pixel frame of `brush` just inside the rectangle.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// CLR_INVALID outside the area or the clip region.
COLORREF GetPixel(HDC hdc, int x, int y);

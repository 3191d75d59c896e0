// Bitmap copies, the program's pictures and icons.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_types.h"

// Copies the source rectangle onto the destination rectangle, each in its own context's logical
// coordinates, stretched or shrunk in each direction independently (mirrored when the signs of
// the widths or heights differ). Only SRCCOPY is known.
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop);
// How rows and columns that a shrink drops are merged: BLACKONWHITE (the default) ands their
// colours, WHITEONBLACK ors them, COLORONCOLOR drops them.
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);

// The program's pictures and icons, by resource name ("HARDDSK", "KOVA"); null when there is no
// such resource. The instance is not looked at: the resources are built into the executable.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);
// Draws the icon's opaque pixels with its top-left corner at (x, y), device-sized.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

namespace platform::gdi {
// Icon size in pixels (32 x 32 for the program's icon).
SIZE IconSize(HICON icon);
// The icon's pixels as 0xAARRGGBB, row after row, fully transparent where it does not cover the
// background; false for no icon.
bool IconArgb(HICON icon, std::vector<uint32_t>* argb, SIZE* size);
}  // namespace platform::gdi

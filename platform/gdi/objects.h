// Drawing objects: pens, brushes, bitmaps and the stock objects, selected into device contexts.
#pragma once

#include "platform/gdi/gdi_types.h"

// Solid pens of any width; dashed and dotted pens are one pixel wide whatever the width asked.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HGDIOBJ GetStockObject(int object);

// Selects a pen, brush, font or bitmap (into a memory context) and answers the object of the
// same kind selected before; a region becomes the clip region and answers the region kind.
// Null on a bad handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Deletes an object made by this process. Stock objects are left alone; an object still selected
// into a context is not deleted (FALSE), as Windows does.
BOOL DeleteObject(HGDIOBJ object);
// Copies the object's description (BITMAP, LOGPEN, LOGBRUSH or LOGFONT) and answers the bytes
// copied; 0 when the buffer is too small or the handle is bad.
int GetObject(HGDIOBJ object, int size, void* buffer);

// A bitmap of width x height. `bits` (may be null) holds rows of 32-bit 0x00RRGGBB pixels when
// bitsPerPixel is 32; other depths start black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);

namespace platform::gdi {
// Objects made and not yet deleted (stock objects and fonts' shared faces not counted).
int LiveGdiObjects();
}  // namespace platform::gdi

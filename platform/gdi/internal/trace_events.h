// The trace lines of what is drawn on a named surface: text and the program's pictures. Each
// costs one test of the context's name when nothing is traced.
#pragma once

#include "platform/gdi/gdi_types.h"

namespace platform::gdi {

// `text`, `count` bytes of it, drawn with its reference point at logical (x, y).
void TraceText(HDC hdc, int x, int y, const char* text, int count);
// A copy from `source` onto `onSurface` (surface coordinates) of `destination`: traced when the
// source holds one of the program's pictures.
void TraceBitmap(HDC destination, const RECT& onSurface, HDC source);
// A printer page begins: its paint line comes with the first thing traced on it.
void StartTracedPage(HDC hdc);

}  // namespace platform::gdi

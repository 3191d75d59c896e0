// The 3-D look of the program: raised and sunken frames drawn with the stock white and grey
// brushes, inside a rectangle, leaving its interior alone.
#pragma once

#include "platform/gdi/gdi.h"

// Panel styles: sunken has grey top and left edges and white bottom and right ones; raised the
// other way round. DrawBevel looks at bit 0 only.
inline constexpr int kPanelSunken = 1;
inline constexpr int kPanelRaised = 2;
// Edge flags that DrawPanel adds to the style for DrawBevel.
inline constexpr int kBevelTop = 0x04;
inline constexpr int kBevelBottom = 0x08;
inline constexpr int kBevelLeft = 0x10;
inline constexpr int kBevelRight = 0x20;

// Draws the four bevels of `rect` (top, right, bottom, left), each `bevelWidth` wide; nothing
// when the width is 0 or no part of the rectangle is visible in the context.
void DrawPanel(HDC hdc, const RECT& rect, int bevelWidth, int style);
// Fills one bevel: the first edge flag set (top, bottom, left, right) picks the quadrilateral at
// (x, y) of the given length and width; nothing when the width is 0 or no edge flag is set.
void DrawBevel(HDC hdc, int x, int y, int length, int width, int flags);

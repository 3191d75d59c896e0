/*
 * Builds a frame from four mitred quadrilaterals filled in grey or white. DrawPanel splits the
 * rectangle into edges and passes each on with the panel style plus one edge flag; DrawBevel
 * derives the corners and the brush from those bits, then puts the context's own pen and brush
 * back.
 */
#include "views/panels.h"

void DrawPanel(HDC hdc, const RECT& rect, int bevelWidth, int style) {
  if (bevelWidth == 0 || !RectVisible(hdc, &rect))
    return;
  const int left = static_cast<int>(rect.left);
  const int top = static_cast<int>(rect.top);
  const int right = static_cast<int>(rect.right);
  const int bottom = static_cast<int>(rect.bottom);
  DrawBevel(hdc, left, top, right - left, bevelWidth, style | kBevelTop);
  DrawBevel(hdc, right, top, bottom - top, bevelWidth, style | kBevelRight);
  DrawBevel(hdc, left, bottom, right - left, bevelWidth, style | kBevelBottom);
  DrawBevel(hdc, left, top, bottom - top, bevelWidth, style | kBevelLeft);
}

void DrawBevel(HDC hdc, int x, int y, int length, int width, int flags) {
  if (width == 0)
    return;
  const int w = width;
  const int l = length;
  // The one-unit top and left bevels stop one unit short of the far corner.
  const int a = w == 1 ? 1 : 0;
  const bool sunken = (flags & 1) != 0;
  POINT v[4];
  bool greyWhenSunken;  // top and left edges are grey when sunken, bottom and right white
  if (flags & kBevelTop) {
    // At (10, 10) with length 100 and width 4 the corners are (10, 10), (110, 10), (106, 14) and
    // (14, 14); the slanted ends meet those of the side bevels.
    v[0] = {x, y};
    v[1] = {x + l - a, y};
    v[2] = {x + l - w, y + w};
    v[3] = {x + w, y + w};
    greyWhenSunken = true;
  } else if (flags & kBevelBottom) {
    v[0] = {x, y};
    v[1] = {x + l, y};
    v[2] = {x + l - w, y - w};
    v[3] = {x + w, y - w};
    greyWhenSunken = false;
  } else if (flags & kBevelLeft) {
    v[0] = {x, y};
    v[1] = {x, y + l - a};
    v[2] = {x + w, y + l - w};
    v[3] = {x + w, y + w};
    greyWhenSunken = true;
  } else if (flags & kBevelRight) {
    v[0] = {x, y};
    v[1] = {x, y + l};
    v[2] = {x - w, y + l - w};
    v[3] = {x - w, y + w};
    greyWhenSunken = false;
  } else {
    return;
  }
  // Style 2 leaves bit 0 clear, so a top edge comes out white and a bottom edge grey.
  const bool grey = sunken == greyWhenSunken;
  // The null pen keeps the caller's pen from outlining the polygon.
  HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(grey ? GRAY_BRUSH : WHITE_BRUSH));
  Polygon(hdc, v, 4);
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
}

/*
 * Stretches a whole bitmap onto a target rectangle through a temporary memory context.
 */
#include "views/stretched_bitmap.h"

void DrawStretchedBitmap(HDC hdc, HBITMAP bitmap, int x, int y, int w, int h) {
  HDC memory = CreateCompatibleDC(hdc);
  SelectObject(memory, bitmap);
  SetMapMode(memory, GetMapMode(hdc));
  BITMAP size = {};
  GetObject(bitmap, sizeof size, &size);
  POINT origin = {0, 0};
  // The source corner is device (0, 0) expressed in the copied mapping mode.
  DPtoLP(memory, &origin, 1);
  StretchBlt(hdc, x, y, w, h, memory, static_cast<int>(origin.x), static_cast<int>(origin.y),
             size.bmWidth, size.bmHeight, SRCCOPY);
  DeleteDC(memory);
}

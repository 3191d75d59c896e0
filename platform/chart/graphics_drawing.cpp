/*
 * Draws boxes, lines and text straight onto the surface that GraphicsScreen returns, turning
 * colour numbers into real colours through DisplayColour at the time of drawing. Boxes are clipped
 * once and then filled, while lines go through Plot, which checks each pixel. Text is traced first
 * and then drawn through a short-lived GDI context, so the trace holds the request even if no
 * context can be made.
 */
#include "platform/chart/graphics_drawing.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/trace.h"
#include "platform/chart/video_modes.h"
#include "platform/gdi/gdi.h"

namespace platform::chart {
namespace {

void Plot(gdi::Surface& screen, int x, int y, int colour) {
  if (screen.Contains(x, y))
    screen.At(x, y) = gdi::PixelFromColor(DisplayColour(colour));
}

void TraceText(int x, int y, UINT align, int colour, std::string_view text) {
  if (!trace::Enabled())
    return;
  const COLORREF c = DisplayColour(colour);
  trace::Line({"text", "graphics", trace::Decimal(x), trace::Decimal(y), trace::Hex(align, 2),
               trace::Hex(static_cast<uint32_t>(c), 6), text});
}

// Draws with the graphics mode's 8 x 16 face through a context on the whole screen.
void TextOnScreen(int x, int y, UINT align, int colour, std::string_view text) {
  gdi::Surface& screen = GraphicsScreen();
  HDC dc = gdi::CreateSurfaceDC(&screen, RECT{0, 0, screen.width, screen.height});
  if (dc == nullptr)
    return;
  HGDIOBJ old = SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
  // Only the glyphs' own pixels are written; the picture behind the text stays.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, DisplayColour(colour));
  SetTextAlign(dc, align);
  TextOut(dc, x, y, text.data(), static_cast<int>(text.size()));
  // GDI expects the original font back in the context before the context is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
}

}  // namespace

void FillPatternedBox(const RECT& box, const uint8_t (&pattern)[8], int colour, int background) {
  gdi::Surface& screen = GraphicsScreen();
  const gdi::Pixel on = gdi::PixelFromColor(DisplayColour(colour));
  const gdi::Pixel off = gdi::PixelFromColor(DisplayColour(background));
  // Clipping here lets the loops write pixels without a bounds check.
  const int left = std::max<int>(box.left, 0), right = std::min<int>(box.right, screen.width);
  const int top = std::max<int>(box.top, 0), bottom = std::min<int>(box.bottom, screen.height);
  for (int y = top; y < bottom; ++y) {
    // The pattern is indexed by screen position, not from the box's corner, so it runs on unbroken
    // between touching boxes.
    const uint8_t row = pattern[y & 7];
    for (int x = left; x < right; ++x) screen.At(x, y) = ((row >> (7 - (x & 7))) & 1) ? on : off;
  }
}

void FrameBox(const RECT& box, int colour) {
  if (box.right <= box.left || box.bottom <= box.top)
    return;
  const int r = box.right - 1, b = box.bottom - 1;
  StyledLine({box.left, box.top}, {r, box.top}, colour, 0xFFFF);
  StyledLine({box.left, b}, {r, b}, colour, 0xFFFF);
  StyledLine({box.left, box.top}, {box.left, b}, colour, 0xFFFF);
  StyledLine({r, box.top}, {r, b}, colour, 0xFFFF);
}

void StyledLine(POINT a, POINT b, int colour, LineStyle style) {
  gdi::Surface& screen = GraphicsScreen();
  // Bresenham's method for all directions, with dy held negative: from (0,0) to (4,2) the error
  // starts at 2 and the line passes (1,1), (2,1) and (3,2).
  const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int error = dx + dy;
  int step = 0;
  int x = a.x, y = a.y;
  for (;;) {
    // Steps count skipped pixels too, so gaps keep their length: 0xF0F0 draws four pixels, then
    // skips four.
    if ((style >> (15 - (step & 15))) & 1)
      Plot(screen, x, y, colour);
    ++step;
    // Tested after plotting, so the end point is included and a line with equal ends still gets
    // its one step.
    if (x == b.x && y == b.y)
      break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

int TextWidth(std::string_view text) {
  return static_cast<int>(text.size()) * kCharWidth;
}

void DrawText(int x, int y, UINT align, int colour, std::string_view text) {
  if (text.empty())
    return;
  TraceText(x, y, align, colour, text);
  TextOnScreen(x, y, align, colour, text);
}

void DrawTextDownward(int x, int y, int colour, std::string_view text) {
  if (text.empty())
    return;
  // The whole string is traced once, at its top; the single characters below bypass DrawText and
  // add no trace lines.
  TraceText(x, y, TA_CENTER | TA_TOP, colour, text);
  for (size_t i = 0; i < text.size(); ++i)
    TextOnScreen(x, y + static_cast<int>(i) * kCharHeight, TA_CENTER | TA_TOP, colour,
                 text.substr(i, 1));
}

}  // namespace platform::chart

// Drawing on the graphics screen in colour numbers: patterned boxes, styled lines and text in
// the 8 x 16 character cells of the graphics mode. Coordinates are screen pixels; what falls
// outside the screen is dropped. Text drawn here is written to the trace as a `text` line on
// the surface `graphics`.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/chart/palette.h"
#include "platform/gdi/gdi_types.h"

namespace platform::chart {

inline constexpr int kCharWidth = 8;
inline constexpr int kCharHeight = 16;

// Fills the box (right and bottom excluded) row by row with `pattern`, aligned to the screen:
// 1 bits take `colour`, 0 bits `background`.
void FillPatternedBox(const RECT& box, const uint8_t (&pattern)[8], int colour, int background);
// The box's outline, one pixel wide, inside the box.
void FrameBox(const RECT& box, int colour);
// A line from a to b, both ends drawn, the style's mask repeating every 16 pixels along it.
void StyledLine(POINT a, POINT b, int colour, LineStyle style);

int TextWidth(std::string_view text);
// Text placed by `align` (TA_LEFT, TA_CENTER or TA_RIGHT, with the top of the cell at y).
void DrawText(int x, int y, UINT align, int colour, std::string_view text);
// Text read downward: one character under the other, each centred on x, the first cell's top
// at y.
void DrawTextDownward(int x, int y, int colour, std::string_view text);

}  // namespace platform::chart

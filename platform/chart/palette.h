// The chart library's palette and line styles. A palette entry says how one data series (or one
// element of the chart, by its entry number) is drawn: a colour number of the display's 16, a
// line style, an 8 x 8 fill pattern and a plot character. The line-style set holds the styles
// that settings such as a grid's style name by number.
#pragma once

#include <array>
#include <cstdint>

namespace platform::chart {

inline constexpr int kPaletteEntries = 16;
inline constexpr int kLineStyles = 16;

// A line style is a 16-pixel mask, the top bit first: 0xFFFF is solid, 0xF0F0 dashed.
using LineStyle = uint16_t;

struct PaletteEntry {
  uint16_t colour = 0;   // colour number 0 to 15 of the display
  LineStyle style = 0;   // how a series' line is drawn
  uint8_t fill[8] = {};  // one byte per pattern row, the top bit leftmost; 1 bits take `colour`
  char plotChar = 0;     // the character that marks a series' points
};

using Palette = std::array<PaletteEntry, kPaletteEntries>;
using LineStyleSet = std::array<LineStyle, kLineStyles>;

// The library's palette and styles as they stand now.
void GetPalette(Palette& palette);
// Takes `palette` for everything drawn from now on.
void SetPalette(const Palette& palette);
// Puts the library's own palette back.
void ResetPalette();
const Palette& DefaultPalette();

void GetLineStyles(LineStyleSet& styles);
void SetLineStyles(const LineStyleSet& styles);
void ResetLineStyles();
const LineStyleSet& DefaultLineStyles();

// The palette and styles in use, for the drawing code.
const Palette& CurrentPalette();
LineStyle LineStyleNumber(int number);  // out of range: solid

}  // namespace platform::chart

// The graphics screen as a terminal shows it, the 16 colour numbers as the terminal's own 16
// colours. Where the terminal shows UTF-8, each character cell holds two pixel rows as an upper
// half block, the upper pixel in the foreground colour and the lower in the background; in any
// other character set, which may have no such block, each cell is a blank in the colour of the
// one pixel it holds, the picture at half the height's resolution. The picture is scaled to fit
// the terminal and centred; a line one pixel wide keeps its colour in the pixel that holds it.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace platform::chart {

// The escape sequences and characters that draw `screen` on a terminal of `columns` x `rows`
// cells; `utf8` picks the half blocks, else the coloured blanks.
std::string TerminalPicture(const gdi::Surface& screen, int columns, int rows, bool utf8);

// The terminal's colour index (SGR 30 + n, 90 + n - 8) of a colour number: the display counts
// blue, green, red from bit 0, the terminal red, green, blue.
int TerminalColourOf(int colourNumber);

}  // namespace platform::chart

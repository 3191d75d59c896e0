// Video modes and the graphics screen. The display starts in its default text mode; the
// highest-resolution graphics mode is 640 x 480 pixels in the 16 colours of the standard display
// palette. Where that screen appears is chosen when the mode is set (screen_output.h): the
// terminal, a window, or memory only. Drawing goes into GraphicsScreen() and is shown by
// PresentGraphicsScreen().
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

namespace platform::chart {

inline constexpr int kDefaultMode = -1;        // the mode in effect before any was set
inline constexpr int kHighestResolution = -3;  // the adapter's highest-resolution graphics mode
inline constexpr int kTextMode = 0x03;         // 80 x 25 text in 16 colours
inline constexpr int kGraphics640x480x16 = 0x12;

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Sets the mode. Answers the number of text rows of the new mode (25 in text, 30 in the
// graphics mode), or 0 when the mode cannot be set: the machine has no graphics, or nowhere to
// show a graphics screen. Entering the graphics mode clears the screen to colour 0.
int SetVideoMode(int mode);
int CurrentVideoMode();
bool InGraphicsMode();

// The screen's pixels; only meaningful in the graphics mode.
gdi::Surface& GraphicsScreen();
// Shows what was drawn.
void PresentGraphicsScreen();

// The colour of a colour number (0 black, 1 blue, ... 7 light grey, 8 dark grey, ... 15 white).
COLORREF DisplayColour(int number);
// The colour number of a pixel that holds one of the 16 colours; 0 for any other.
int ColourNumberOfPixel(gdi::Pixel pixel);

}  // namespace platform::chart

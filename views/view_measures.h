// Measures and looks that both views share: inches on the target, the fixed text colours, the
// drive-type picture of a report line.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

inline constexpr COLORREF kTextRed = 0x0000FF;
inline constexpr COLORREF kTextGreen = 0x00BF00;
inline constexpr COLORREF kTextBlack = 0;

inline constexpr char kNoDrivesText[] = "No Drives Selected!";

// A fraction of an inch on a target of `pixelsPerInch`, truncated toward zero, so that one
// layout serves a screen and a printer.
inline int Inch(double inches, int pixelsPerInch) {
  return static_cast<int>(inches * pixelsPerInch);
}

// The colour of a row's change mark: 1 went down (red), 2 went up or stayed (green); none for 0.
inline bool ChangeColour(uint16_t change, COLORREF* colour) {
  if (change == 1)
    *colour = kTextRed;
  else if (change == 2)
    *colour = kTextGreen;
  else
    return false;
  return true;
}

// The picture of a type symbol among the loaded TypeBitmaps; null for a symbol without one.
HBITMAP TypeBitmapOf(char symbol);

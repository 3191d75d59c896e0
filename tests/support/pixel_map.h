// Tiny surfaces written as text, one character a pixel, so that a test states the exact pixels
// it expects and a failure shows the whole picture.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/surface.h"

namespace test_support {

// Colours and the characters that stand for them; a pixel of any other colour shows as '?'.
using Legend = std::vector<std::pair<char, platform::gdi::Pixel>>;

// The sentinel every tiny surface starts filled with, so untouched pixels show.
inline constexpr platform::gdi::Pixel kSentinel = 0xAA55AA;

// '.' sentinel, '#' black, 'W' white, 'g' grey (128), 'r' red, 'b' blue, 'G' green (0x00BF00),
// 'l' light grey (192).
const Legend& StandardLegend();

std::vector<std::string> PixelMap(const platform::gdi::Surface& s,
                                  const Legend& legend = StandardLegend());
// One region of the surface.
std::vector<std::string> PixelMap(const platform::gdi::Surface& s, int left, int top, int right,
                                  int bottom, const Legend& legend = StandardLegend());
// How many pixels of the surface have the colour.
int CountPixels(const platform::gdi::Surface& s, platform::gdi::Pixel p);

}  // namespace test_support

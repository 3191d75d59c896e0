// Part of the SDL display module: the whole-number scale of every window it shows (see
// display_scale.h), and a picture enlarged by it, each pixel a square block.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/display_scale.h"

namespace platform::display {

// The scale for SDL's first screen, from OVAMETRIC_SCALE or the screen; a setting that is no
// scale is named on standard error. The screen's size in its own pixels goes to *width, *height.
inline int HostScale(int* width, int* height) {
  SDL_DisplayMode mode;
  *width = 1024;
  *height = 768;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
    *width = mode.w;
    *height = mode.h;
  }
  float dpi = 0;
  if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0)
    dpi = 0;
  std::string complaint;
  const int scale =
      ChooseDisplayScale(std::getenv("OVAMETRIC_SCALE"), *width, *height, dpi, &complaint);
  if (!complaint.empty())
    std::fprintf(stderr, "%s\n", complaint.c_str());
  return scale;
}

// Writes `width` x `height` pixels of `from` (rows `stride` pixels apart) into `to`, a picture of
// (width * scale) x (height * scale) pixels.
inline void EnlargeInto(const uint32_t* from, int stride, int width, int height, int scale,
                        uint32_t* to) {
  const size_t wide = static_cast<size_t>(width) * scale;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = to + static_cast<size_t>(y) * scale * wide;
    const uint32_t* in = from + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) std::fill_n(row + static_cast<size_t>(x) * scale, scale, in[x]);
    for (int copy = 1; copy < scale; ++copy)
      std::memcpy(row + static_cast<size_t>(copy) * wide, row, wide * sizeof(uint32_t));
  }
}

}  // namespace platform::display

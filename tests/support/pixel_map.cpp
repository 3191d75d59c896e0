/*
 * Turns surfaces into rows of characters, and counts pixels of one colour.
 */
#include "tests/support/pixel_map.h"

#include <algorithm>

namespace test_support {

const Legend& StandardLegend() {
  static const Legend legend = {
      {'.', kSentinel}, {'#', 0x000000}, {'W', 0xFFFFFF}, {'g', 0x808080},
      {'r', 0xFF0000},  {'b', 0x0000FF}, {'G', 0x00BF00}, {'l', 0xC0C0C0},
  };
  return legend;
}

// The right and bottom edges are excluded: from (2, 1) to (5, 3) gives two strings of three
// characters. The region is not clipped to the surface here.
std::vector<std::string> PixelMap(const platform::gdi::Surface& s, int left, int top, int right,
                                  int bottom, const Legend& legend) {
  std::vector<std::string> rows;
  for (int y = top; y < bottom; ++y) {
    std::string row;
    for (int x = left; x < right; ++x) {
      char c = '?';
      for (const auto& [ch, pixel] : legend) {
        // The first matching entry wins, so the order matters when a legend lists a colour twice.
        if (s.At(x, y) == pixel) {
          c = ch;
          break;
        }
      }
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> PixelMap(const platform::gdi::Surface& s, const Legend& legend) {
  return PixelMap(s, 0, 0, s.width, s.height, legend);
}

int CountPixels(const platform::gdi::Surface& s, platform::gdi::Pixel p) {
  return static_cast<int>(std::count(s.pixels.begin(), s.pixels.end(), p));
}

}  // namespace test_support

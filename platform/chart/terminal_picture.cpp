#include "platform/chart/terminal_picture.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/chart/video_modes.h"

namespace platform::chart {
namespace {

// The colour of the box [x0, x1) x [y0, y1) of the screen: the commonest colour other than the
// background (colour 0) when it covers at least half a line across the box, so that lines,
// dotted grids and text stay visible when the screen is made smaller; else the background.
int BoxColour(const std::vector<uint8_t>& numbers, int width, std::pair<int, int> xs,
              std::pair<int, int> ys) {
  const auto [x0, x1] = xs;
  const auto [y0, y1] = ys;
  int count[16] = {};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ++count[numbers[static_cast<size_t>(y) * width + x]];
  int best = 1;
  for (int n = 2; n < 16; ++n)
    if (count[n] > count[best])
      best = n;
  const int side = std::max(x1 - x0, y1 - y0);
  return count[best] > 0 && count[best] * 2 * side >= (x1 - x0) * (y1 - y0) ? best : 0;
}

void AppendColours(std::string& out, int foreground, int background) {
  const int fg = TerminalColourOf(foreground);
  const int bg = TerminalColourOf(background);
  char sgr[32];
  std::snprintf(sgr, sizeof sgr, "\x1b[%d;%dm", fg < 8 ? 30 + fg : 90 + fg - 8,
                bg < 8 ? 40 + bg : 100 + bg - 8);
  out += sgr;
}

void AppendBackground(std::string& out, int background) {
  const int bg = TerminalColourOf(background);
  char sgr[16];
  std::snprintf(sgr, sizeof sgr, "\x1b[%dm", bg < 8 ? 40 + bg : 100 + bg - 8);
  out += sgr;
}

}  // namespace

int TerminalColourOf(int n) {
  return ((n & 1) << 2) | (n & 2) | ((n & 4) >> 2) | (n & 8);
}

std::string TerminalPicture(const gdi::Surface& screen, int columns, int rows, bool utf8) {
  std::string out = "\x1b[0m\x1b[2J";
  if (columns <= 0 || rows <= 0 || screen.width <= 0 || screen.height <= 0)
    return out;
  std::vector<uint8_t> numbers(screen.pixels.size());
  for (size_t i = 0; i < numbers.size(); ++i)
    numbers[i] = static_cast<uint8_t>(ColourNumberOfPixel(screen.pixels[i]));

  // Pixels of the picture on the terminal: a cell is about twice as high as wide, so its two
  // halves are about square, as the screen's pixels are.
  const double scale = std::min(static_cast<double>(columns) / screen.width,
                                static_cast<double>(rows) * 2 / screen.height);
  const int width = std::max(1, static_cast<int>(screen.width * scale));
  const int height = std::max(1, static_cast<int>(screen.height * scale));
  const int cellRows = (height + 1) / 2;
  const int left = (columns - width) / 2;
  const int top = (rows - cellRows) / 2;
  auto span = [](int i, int to, int from) {
    const int a = static_cast<int>(static_cast<long>(i) * from / to);
    const int b = static_cast<int>(static_cast<long>(i + 1) * from / to);
    return std::pair<int, int>{a, std::max(b, a + 1)};
  };
  auto pixel = [&](int x, int y) {
    if (y >= height)
      return 0;
    return BoxColour(numbers, screen.width, span(x, width, screen.width),
                     span(y, height, screen.height));
  };
  for (int r = 0; r < cellRows; ++r) {
    char move[32];
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", top + r + 1, left + 1);
    out += move;
    int shownFg = -1, shownBg = -1;
    for (int x = 0; x < width; ++x) {
      if (!utf8) {
        // One pixel a cell, twice as high as wide: a blank in the pixel's colour.
        const int colour = BoxColour(numbers, screen.width, span(x, width, screen.width),
                                     span(r, cellRows, screen.height));
        if (colour != shownBg) {
          AppendBackground(out, colour);
          shownBg = colour;
        }
        out += ' ';
        continue;
      }
      const int upper = pixel(x, 2 * r);
      const int lower = pixel(x, 2 * r + 1);
      if (upper != shownFg || lower != shownBg) {
        AppendColours(out, upper, lower);
        shownFg = upper;
        shownBg = lower;
      }
      out += "\xE2\x96\x80";  // the upper half block
    }
  }
  out += "\x1b[0m";
  return out;
}

}  // namespace platform::chart

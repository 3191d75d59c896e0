/*
 * Manages a pixel buffer whose rows are packed with no padding, so a pixel's index depends on the
 * width. A change of width therefore moves every kept row but the first, and ResizeKeeping does
 * this inside the one buffer, updating width and height only at the end. Negative sizes count as
 * 0.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cstddef>

namespace platform::gdi {

Surface::Surface(int w, int h, Pixel fill) {
  Resize(w, h, fill);
}

void Surface::Resize(int w, int h, Pixel fill) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

void Surface::ResizeKeeping(int w, int h, Pixel fill) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  const size_t oldWidth = static_cast<size_t>(width);
  const size_t newWidth = static_cast<size_t>(w);
  const size_t keptRows = static_cast<size_t>(std::min(height, h));
  if (newWidth < oldWidth) {
    // Narrower: rows move toward the front, each to a place before its old one.
    for (size_t y = 1; y < keptRows; ++y)
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * oldWidth), newWidth,
                  pixels.begin() + static_cast<std::ptrdiff_t>(y * newWidth));
    // Everything past the kept rows is stale. It is filled by hand because resize fills only the
    // elements it adds.
    std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(keptRows * newWidth), pixels.end(),
              fill);
    pixels.resize(newWidth * static_cast<size_t>(h), fill);
  } else {
    // Wider or as wide: rows move toward the back, the last first, and gain blank columns.
    pixels.resize(std::max(pixels.size(), newWidth * static_cast<size_t>(h)), fill);
    // A row's new place can cover rows before it in the walk but not yet moved, so the last goes
    // first.
    for (size_t y = keptRows; y-- > 0;) {
      const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(y * oldWidth);
      const auto to = pixels.begin() + static_cast<std::ptrdiff_t>(y * newWidth);
      // Source and destination may overlap within one row: from width 4 to 5, row 1 moves from
      // 4..7 to 5..8, so it must be copied from its end.
      std::copy_backward(from, from + static_cast<std::ptrdiff_t>(oldWidth),
                         to + static_cast<std::ptrdiff_t>(oldWidth));
      std::fill(to + static_cast<std::ptrdiff_t>(oldWidth),
                to + static_cast<std::ptrdiff_t>(newWidth), fill);
    }
    std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(keptRows * newWidth), pixels.end(),
              fill);
    // Trimmed last, since the old rows may need more room than the new size.
    pixels.resize(newWidth * static_cast<size_t>(h));
  }
  width = w;
  height = h;
}

void Surface::Fill(Pixel p) {
  std::fill(pixels.begin(), pixels.end(), p);
}

Surface Enlarge(const Surface& surface, int factor) {
  factor = std::max(factor, 1);
  Surface big(surface.width * factor, surface.height * factor);
  for (int y = 0; y < big.height; ++y) {
    for (int x = 0; x < big.width; ++x) big.At(x, y) = surface.At(x / factor, y / factor);
  }
  return big;
}

}  // namespace platform::gdi

#include "platform/gdi/surface.h"

#include <algorithm>

namespace platform::gdi {

Surface::Surface(int w, int h, Pixel fill) {
  Resize(w, h, fill);
}

void Surface::Resize(int w, int h, Pixel fill) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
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

// A raster surface: 32-bit pixels in memory, the target of every device context (a screen, a
// window's client area inside it, a bitmap, a printer page).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace platform::gdi {

// A pixel is 0x00RRGGBB (the XRGB8888 layout displays take); the top byte is always 0.
using Pixel = uint32_t;

constexpr Pixel PixelFromColor(COLORREF c) {
  return (static_cast<Pixel>(GetRValue(c)) << 16) | (static_cast<Pixel>(GetGValue(c)) << 8) |
         static_cast<Pixel>(GetBValue(c));
}
constexpr COLORREF ColorFromPixel(Pixel p) {
  return RGB(static_cast<BYTE>((p >> 16) & 0xFF), static_cast<BYTE>((p >> 8) & 0xFF),
             static_cast<BYTE>(p & 0xFF));
}

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row after row, `width` pixels each

  Surface() = default;
  Surface(int w, int h, Pixel fill = 0);
  void Resize(int w, int h, Pixel fill = 0);
  // Changes the size and keeps the pixels where the old and new pictures overlap, the rest
  // `fill`; reuses the pixel buffer, so a window that shrinks and grows back allocates nothing.
  void ResizeKeeping(int w, int h, Pixel fill);
  void Fill(Pixel p);
  Pixel At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  Pixel& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Writes the surface as an 8-bit RGB PNG, or RGBA with `opaque` (one byte a pixel, 0 where the
// pixel is transparent); false when the file could not be written.
bool WritePng(const Surface& surface, const std::string& path,
              const std::vector<uint8_t>* opaque = nullptr);
// Reads an RGB or RGBA PNG (alpha dropped); false when the file is missing or not a PNG.
bool ReadPng(const std::string& path, Surface* surface);
// The surface enlarged by an integer factor, each pixel a square block (for looking at pictures).
Surface Enlarge(const Surface& surface, int factor);

}  // namespace platform::gdi

// A tiny surface filled with the sentinel and a device context on all of it, deleted at the end
// of the test.
#pragma once

#include "platform/gdi/gdi.h"
#include "tests/support/pixel_map.h"

namespace test_support {

struct TinyCanvas {
  platform::gdi::Surface surface;
  HDC dc = nullptr;

  TinyCanvas(int width, int height, const platform::gdi::Region* clip = nullptr,
             int logPixels = platform::gdi::kScreenLogPixels)
      : surface(width, height, kSentinel) {
    dc = platform::gdi::CreateSurfaceDC(&surface, RECT{0, 0, width, height}, clip, logPixels);
  }
  ~TinyCanvas() { DeleteDC(dc); }
  TinyCanvas(const TinyCanvas&) = delete;
  TinyCanvas& operator=(const TinyCanvas&) = delete;

  std::vector<std::string> Map() const { return PixelMap(surface); }
};

}  // namespace test_support

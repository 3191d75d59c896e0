// DrawStretchedBitmap: the whole picture onto any rectangle, in the target's mapping, at the
// sizes the table view asks for on the screen and on a printer page.
#include "views/stretched_bitmap.h"

#include <gtest/gtest.h>

#include "resources/kova_resources.h"
#include "tests/support/golden_image.h"
#include "tests/support/tiny_canvas.h"

namespace {

using platform::gdi::Pixel;
using test_support::TinyCanvas;
using Rows = std::vector<std::string>;

HBITMAP Checker() {
  const Pixel pixels[] = {0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000};
  return CreateBitmap(2, 2, 1, 32, pixels);
}

TEST(DrawStretchedBitmap, CopiesTheWholeBitmapOntoTheRectangle) {
  HBITMAP bitmap = Checker();
  TinyCanvas canvas(8, 4);
  DrawStretchedBitmap(canvas.dc, bitmap, 1, 1, 6, 2);
  EXPECT_EQ(canvas.Map(), (Rows{"........", ".rrrbbb.", ".bbbrrr.", "........"}));
  EXPECT_TRUE(DeleteObject(bitmap)) << "the bitmap is the caller's and no longer selected";
}

TEST(DrawStretchedBitmap, PlacesThePictureThroughTheChartMapping) {
  // The chart of one drive on a 456 x 240 client: 100 MB across, left margin 72 pixels.
  HBITMAP bitmap = Checker();
  TinyCanvas canvas(456, 240);
  SetMapMode(canvas.dc, MM_ANISOTROPIC);
  SetWindowExtEx(canvas.dc, 172, 60, nullptr);
  SetViewportExtEx(canvas.dc, 384, 240, nullptr);
  SetViewportOrgEx(canvas.dc, 72, 0, nullptr);
  DrawStretchedBitmap(canvas.dc, bitmap, -24, 26, 9, 4);  // device (18, 104) to (39, 120)
  const int contexts = platform::gdi::LiveDeviceContexts();
  EXPECT_EQ(test_support::PixelMap(canvas.surface, 17, 103, 40, 104)[0], std::string(23, '.'));
  EXPECT_EQ(test_support::PixelMap(canvas.surface, 17, 104, 40, 105)[0],
            "." + std::string(10, 'r') + std::string(11, 'b') + ".");
  EXPECT_EQ(test_support::PixelMap(canvas.surface, 17, 119, 40, 120)[0],
            "." + std::string(10, 'b') + std::string(11, 'r') + ".");
  EXPECT_EQ(test_support::PixelMap(canvas.surface, 17, 120, 40, 121)[0], std::string(23, '.'));
  EXPECT_EQ(platform::gdi::LiveDeviceContexts(), contexts) << "the memory context is deleted";
  DeleteObject(bitmap);
}

// One drive picture at the table view's size on the screen (3.25 average character widths by 0.9
// of the text height) and on a 300 dpi page, where the System face is three times as large.
platform::gdi::Surface DrawDrivePicture(int logPixels) {
  platform::gdi::Surface probe(1, 1);
  HDC measure = platform::gdi::CreateSurfaceDC(&probe, RECT{0, 0, 1, 1}, nullptr, logPixels);
  TEXTMETRIC tm = {};
  GetTextMetrics(measure, &tm);
  DeleteDC(measure);
  const int w = static_cast<int>(3.25 * tm.tmAveCharWidth);
  const int h = static_cast<int>(0.9 * tm.tmHeight);
  platform::gdi::Surface surface(w + 8, h + 8, 0xC0C0C0);
  HDC dc = platform::gdi::CreateSurfaceDC(&surface, RECT{0, 0, surface.width, surface.height},
                                          nullptr, logPixels);
  HBITMAP bitmap = LoadBitmap(resources::RegisterKovaResources(), "CDROM");
  DrawStretchedBitmap(dc, bitmap, 4, 4, w, h);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return surface;
}

TEST(GoldenImages, StretchedDrivePictureOnTheScreen) {
  const platform::gdi::Surface surface = DrawDrivePicture(96);
  EXPECT_EQ(surface.width, 22 + 8);   // 3.25 x 7
  EXPECT_EQ(surface.height, 14 + 8);  // 0.9 x 16
  EXPECT_TRUE(test_support::MatchesGolden("stretched_cdrom_96dpi", surface));
}

TEST(GoldenImages, StretchedDrivePictureOnAPrinterPage) {
  const platform::gdi::Surface surface = DrawDrivePicture(300);
  EXPECT_EQ(surface.width, 68 + 8);   // 3.25 x 21
  EXPECT_EQ(surface.height, 43 + 8);  // 0.9 x 48
  EXPECT_TRUE(test_support::MatchesGolden("stretched_cdrom_300dpi", surface));
}

}  // namespace

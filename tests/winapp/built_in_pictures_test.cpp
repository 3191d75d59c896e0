// The built-in pictures and icon: each loads by name at its size, the text form is checked, the
// icon is drawn over the background, and the enlarged pictures match their reviewed images.
#include <gtest/gtest.h>

#include "platform/gdi/picture_text.h"
#include "resources/kova_resources.h"
#include "tests/support/golden_image.h"
#include "tests/support/tiny_canvas.h"

namespace {

using platform::gdi::Pixel;
using platform::gdi::Surface;
using test_support::kSentinel;

// The order here is the left-to-right order of the pictures in the golden strip below, whose width
// is computed for nine entries; adding, removing or moving a name changes that image.
const char* const kDrivePictures[] = {"HARDDSK", "CDROM",  "REMOTE", "FLOPPY", "DRIVER",
                                      "RAM",     "JOINED", "SUBST",  "STACKER"};

TEST(LoadBitmap, LoadsTheNineDrivePicturesAt23By14) {
  for (const char* name : kDrivePictures) {
    HBITMAP bitmap = LoadBitmap(resources::RegisterKovaResources(), name);
    ASSERT_NE(bitmap, nullptr) << name;
    BITMAP size = {};
    GetObject(bitmap, sizeof size, &size);
    EXPECT_EQ(size.bmWidth, 23) << name;
    EXPECT_EQ(size.bmHeight, 14) << name;
    EXPECT_EQ(size.bmBitsPixel, 4) << name;
    // Each load hands over a bitmap that the caller must delete; a true result also shows that the
    // handle was still valid.
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  EXPECT_EQ(LoadBitmap(resources::RegisterKovaResources(), "NOSUCH"), nullptr);
  EXPECT_EQ(LoadBitmap(resources::RegisterKovaResources(), "KOVA"),
            nullptr);  // an icon, not a bitmap
  EXPECT_NE(LoadBitmap(resources::RegisterKovaResources(), "harddsk"), nullptr)
      << "names match without regard to case";
}

TEST(ParsePictureText, RefusesMalformedPicturesNamingTheLine) {
  struct Case {
    const char* text;
    bool transparent;
    const char* error;
  };
  const Case cases[] = {
      {"# empty\n", false, "no picture rows"},
      {"kkk\nkk\n", false, "line 2: row of 2 pixels, the first row has 3"},
      {"# c\nkZk\n", false, "line 2: unknown pixel character 'Z'"},
      {"k_k\n", false, "line 1: transparent pixel in a bitmap"},
  };
  for (const Case& c : cases) {
    platform::gdi::Picture picture;
    std::string error;
    EXPECT_FALSE(platform::gdi::ParsePictureText(c.text, c.transparent, &picture, &error))
        << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  platform::gdi::Picture picture;
  // With transparency allowed, the underscore refused above is accepted. This input also covers CR
  // LF line ends and a null error pointer.
  ASSERT_TRUE(platform::gdi::ParsePictureText("Wk\r\n_R\r\n", true, &picture, nullptr));
  EXPECT_EQ(picture.image.width, 2);
  EXPECT_EQ(picture.image.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(picture.image.At(1, 1), 0xFF0000u);
  // The mask runs row by row, 1 for opaque: W and k give 1, 1, then _ and R give 0, 1.
  EXPECT_EQ(picture.opaque, (std::vector<uint8_t>{1, 1, 0, 1}));
}

TEST(DrawIcon, DrawsTheOpaquePixelsAndLeavesTheBackground) {
  HICON icon = LoadIcon(resources::RegisterKovaResources(), "KOVA");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(platform::gdi::IconSize(icon).cx, 32);
  EXPECT_EQ(platform::gdi::IconSize(icon).cy, 32);
  test_support::TinyCanvas canvas(40, 40);
  EXPECT_TRUE(DrawIcon(canvas.dc, 4, 4, icon));
  // The corners of the icon are transparent, its middle is the drive's face.
  EXPECT_EQ(canvas.surface.At(4, 4), kSentinel);
  // The icon's origin is at (4, 4), so this is its own pixel (15, 16).
  EXPECT_EQ(canvas.surface.At(4 + 15, 4 + 16), 0xC0C0C0u);
  // Counts the pixels the icon changed. Fewer than 32 * 32 = 1024 shows that some background
  // stayed; more than 500 shows that a substantial picture was drawn.
  int drawn = 0;
  for (Pixel p : canvas.surface.pixels) drawn += p != kSentinel ? 1 : 0;
  EXPECT_GT(drawn, 500);
  EXPECT_LT(drawn, 32 * 32);
  EXPECT_TRUE(DestroyIcon(icon));
  // The handle is dead after DestroyIcon, so drawing with it must report failure.
  EXPECT_FALSE(DrawIcon(canvas.dc, 0, 0, icon));
  EXPECT_EQ(LoadIcon(resources::RegisterKovaResources(), "HARDDSK"), nullptr);
}

TEST(LoadIcon, LoadingTheSameIconAgainGivesTheOneLoadedBefore) {
  // The count rises by one only if the icon is not loaded already, so a test that loads it has to
  // destroy it again.
  const int before = platform::gdi::LiveGdiObjects();
  HICON first = LoadIcon(resources::RegisterKovaResources(), "KOVA");
  ASSERT_NE(first, nullptr);
  // A dialog that shows the icon opened many times over a long session.
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(LoadIcon(resources::RegisterKovaResources(), "KOVA"), first);
  EXPECT_EQ(platform::gdi::LiveGdiObjects(), before + 1);
  // One destroy is enough after 101 loads, since repeated loads return the same handle and add no
  // object.
  EXPECT_TRUE(DestroyIcon(first));
  EXPECT_EQ(platform::gdi::LiveGdiObjects(), before);
}

// The pictures side by side, each enlarged eight times on the button face.
TEST(GoldenImages, DrivePicturesEnlarged) {
  constexpr int kScale = 8;
  constexpr int kGap = 8;
  // Each picture takes 23 * 8 + 8 = 192 pixels, so the strip is 9 * 192 + 8 = 1736 wide and 14 * 8
  // + 16 = 128 high, with a gap on every side.
  Surface strip(9 * (23 * kScale + kGap) + kGap, 14 * kScale + 2 * kGap, 0xC0C0C0);
  HDC dc = platform::gdi::CreateSurfaceDC(&strip, RECT{0, 0, strip.width, strip.height});
  HDC memory = CreateCompatibleDC(dc);
  int x = kGap;
  for (const char* name : kDrivePictures) {
    HBITMAP bitmap = LoadBitmap(resources::RegisterKovaResources(), name);
    HGDIOBJ old = SelectObject(memory, bitmap);
    StretchBlt(dc, x, kGap, 23 * kScale, 14 * kScale, memory, 0, 0, 23, 14, SRCCOPY);
    // The bitmap must be out of the memory context before it is deleted, because GDI does not
    // delete a bitmap that is still selected.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    x += 23 * kScale + kGap;
  }
  DeleteDC(memory);
  DeleteDC(dc);
  EXPECT_TRUE(test_support::MatchesGolden("drive_pictures_x8", strip));
}

TEST(GoldenImages, IconEnlarged) {
  HICON icon = LoadIcon(resources::RegisterKovaResources(), "KOVA");
  // The icon is drawn at its own size with a margin of 4 pixels, and only the finished surface is
  // enlarged, so the background shows through its transparent pixels.
  Surface plain(40, 40, 0xC0C0C0);
  HDC dc = platform::gdi::CreateSurfaceDC(&plain, RECT{0, 0, 40, 40});
  DrawIcon(dc, 4, 4, icon);
  DeleteDC(dc);
  DestroyIcon(icon);
  EXPECT_TRUE(test_support::MatchesGolden("kova_icon_x8", platform::gdi::Enlarge(plain, 8)));
}

}  // namespace

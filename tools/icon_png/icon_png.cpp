// Writes an icon of the program as a PNG file for the desktop's icon theme: the picture of its text
// form enlarged by a whole number, each pixel a square block, transparent where the icon is.
//
//   icon_png ICON.txt SIZE OUT.png
//
// SIZE is the width of the PNG in pixels, a whole multiple of the icon's own width.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/picture_text.h"
#include "platform/gdi/surface.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "icon_png: %s\n", message.c_str());
  return 1;
}

bool ReadText(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace platform::gdi;
  if (argc != 4)
    return Fail("usage: icon_png ICON.txt SIZE OUT.png");
  std::string text;
  if (!ReadText(argv[1], &text))
    return Fail(std::string("cannot read ") + argv[1]);
  Picture icon;
  std::string error;
  if (!ParsePictureText(text, true, &icon, &error))
    return Fail(std::string(argv[1]) + ": " + error);

  if (icon.image.width != icon.image.height)
    return Fail(std::string(argv[1]) + ": an icon of the theme is square");
  char* end = nullptr;
  const long size = std::strtol(argv[2], &end, 10);
  const int width = icon.image.width;
  if (*end != '\0' || size < width || size > 64L * width || size % width != 0)
    return Fail(std::string("the size ") + argv[2] + " is no whole multiple of the icon's width " +
                std::to_string(width));
  const int factor = static_cast<int>(size / width);

  // The mask goes through the same enlargement as the picture, as a picture of 0 and 1.
  Surface mask(icon.image.width, icon.image.height);
  for (size_t i = 0; i < icon.opaque.size(); ++i) mask.pixels[i] = icon.opaque[i];
  const Surface big = Enlarge(icon.image, factor);
  const Surface bigMask = Enlarge(mask, factor);
  std::vector<uint8_t> opaque(bigMask.pixels.begin(), bigMask.pixels.end());
  if (!WritePng(big, argv[3], &opaque))
    return Fail(std::string("cannot write ") + argv[3]);
  return 0;
}

// Writes an icon of the program as a PNG file for the desktop's icon theme: the picture of its text
// form at another size without smoothing, each pixel of the PNG the icon's pixel under its centre
// (at a whole multiple of the icon's width, each icon pixel a square block), transparent where the
// icon is.
//
//   icon_png ICON.txt SIZE OUT.png
//
// SIZE is the width of the PNG in pixels, from 16 to 64 times the icon's own width.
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
  if (*end != '\0' || size < 16 || size > 64L * width)
    return Fail(std::string("the size ") + argv[2] +
                " is not from 16 to 64 times the icon's width " + std::to_string(width));
  const int side = static_cast<int>(size);

  Surface big(side, side);
  std::vector<uint8_t> opaque(big.pixels.size());
  for (int y = 0; y < side; ++y) {
    const int from = (2 * y + 1) * width / (2 * side);
    for (int x = 0; x < side; ++x) {
      const size_t at = static_cast<size_t>(from) * width + (2 * x + 1) * width / (2 * side);
      big.pixels[static_cast<size_t>(y) * side + x] = icon.image.pixels[at];
      opaque[static_cast<size_t>(y) * side + x] = icon.opaque[at];
    }
  }
  if (!WritePng(big, argv[3], &opaque))
    return Fail(std::string("cannot write ") + argv[3]);
  return 0;
}

// The text form of pictures, and their lookup among a program's resources.
#include "platform/gdi/picture_text.h"

#include <cstring>

#include "platform/kernel/kernel.h"

namespace platform::gdi {
namespace {

// Turns the text form of a picture into pixels and an opacity mask, and fetches that text from the
// program's resources. A character's place in kCharacters is its index in kPalette, so both tables
// must keep the same order. ParsePictureText first gathers the rows, then converts them into a
// local Picture, which reaches the caller only when every row has passed.
constexpr char kCharacters[] = "krgybmc.dRGYBMCW";
constexpr COLORREF kPalette[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

}  // namespace

int PaletteIndexOfCharacter(char c) {
  // The bound of 16 leaves out the string's closing zero byte, so a zero character answers -1 and
  // not 16.
  for (int i = 0; i < 16; ++i) {
    if (kCharacters[i] == c)
      return i;
  }
  return -1;
}

COLORREF PaletteColor(int index) {
  return (index >= 0 && index < 16) ? kPalette[index] : 0;
}

bool ParsePictureText(std::string_view text, bool allowTransparent, Picture* picture,
                      std::string* error) {
  std::vector<std::string_view> rows;
  std::vector<int> lineNumbers;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Without a last newline, end is npos and substr takes all that is left.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty() || line.front() == '#')
      continue;
    rows.push_back(line);
    lineNumbers.push_back(lineNumber);
  }
  auto fail = [error](int line, const std::string& message) {
    if (error != nullptr)
      *error = "line " + std::to_string(line) + ": " + message;
    return false;
  };
  if (rows.empty())
    return fail(lineNumber, "no picture rows");
  const int width = static_cast<int>(rows[0].size());
  Picture result;
  result.image.Resize(width, static_cast<int>(rows.size()));
  // Pixels start opaque; only '_' clears its byte.
  result.opaque.assign(static_cast<size_t>(width) * rows.size(), 1);
  for (size_t y = 0; y < rows.size(); ++y) {
    if (static_cast<int>(rows[y].size()) != width) {
      return fail(lineNumbers[y], "row of " + std::to_string(rows[y].size()) +
                                      " pixels, the first row has " + std::to_string(width));
    }
    for (int x = 0; x < width; ++x) {
      const char c = rows[y][static_cast<size_t>(x)];
      const size_t at = y * static_cast<size_t>(width) + static_cast<size_t>(x);
      if (c == '_') {
        if (!allowTransparent)
          return fail(lineNumbers[y], "transparent pixel in a bitmap");
        result.opaque[at] = 0;
        result.image.pixels[at] = 0;
        continue;
      }
      const int index = PaletteIndexOfCharacter(c);
      if (index < 0)
        return fail(lineNumbers[y], std::string("unknown pixel character '") + c + "'");
      result.image.pixels[at] = PixelFromColor(kPalette[index]);
    }
  }
  *picture = std::move(result);
  return true;
}

const char* FindPictureText(HINSTANCE instance, ResourceKind kind, const char* name) {
  return static_cast<const char*>(platform::FindResourceData(
      instance, name, kind == ResourceKind::kIcon ? RT_ICON : RT_BITMAP));
}

}  // namespace platform::gdi

// The readable text form of the program's pictures and icons: one character a pixel over the
// 16-colour palette, one line a row, lines starting with '#' are comments.
//
//   k black     r dark red   g dark green  y dark yellow  b dark blue  m dark magenta  c dark cyan
//   . light grey d dark grey R red         G green        Y yellow     B blue          M magenta
//   C cyan      W white      _ transparent (icons only)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/surface.h"

namespace platform::gdi {

// The palette colour of a picture character, or -1 for a character that is none.
int PaletteIndexOfCharacter(char c);
COLORREF PaletteColor(int index);

struct Picture {
  Surface image;
  std::vector<uint8_t> opaque;  // one byte a pixel, 0 where the picture is transparent
};

// Parses the text form. False, with a message naming the line, for rows of unequal length, an
// unknown character, transparency where it is not allowed or no rows at all.
bool ParsePictureText(std::string_view text, bool allowTransparent, Picture* picture,
                      std::string* error);

enum class ResourceKind { kBitmap, kIcon };
// The text of picture resource `name` (RT_BITMAP or RT_ICON) of `instance`; null when there is
// none.
const char* FindPictureText(HINSTANCE instance, ResourceKind kind, const char* name);

}  // namespace platform::gdi

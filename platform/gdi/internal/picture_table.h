// The picture resources built into the executable, generated from resources/bitmaps/*.txt and
// resources/icons/*.txt at build time.
#pragma once

namespace platform::gdi {

struct PictureTextEntry {
  int kind;  // 0 bitmap, 1 icon
  const char* name;
  const char* text;
};

extern const PictureTextEntry kPictureTextTable[];
extern const int kPictureTextCount;

}  // namespace platform::gdi

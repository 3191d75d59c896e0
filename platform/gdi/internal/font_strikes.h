// Bitmap font strikes: the glyphs of one built-in strike at its one size, unpacked once and kept
// for the whole run, and the choice of a strike and a whole-number scale for a request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gdi {

struct GlyphImage {
  int advance = 0;  // pixels to the next glyph's origin
  int left = 0;     // from the origin to the image's first column
  int top = 0;      // from the baseline up to the image's first row
  int width = 0;
  int rows = 0;
  uint32_t offset = 0;  // into Strike::bits, one byte (0 or 1) a pixel
};

struct Strike {
  std::string path;     // the font file it was rendered from
  bool loaded = false;  // false: no such strike (draws nothing, zero metrics)
  int pixelSize = 0;    // the em in pixels
  int ascent = 0;
  int descent = 0;
  int aveCharWidth = 0;  // the advance of 'x'
  int maxCharWidth = 0;
  bool bold = false;
  bool fixedPitch = false;
  bool oemCharset = false;  // bytes are code page 437
  GlyphImage glyphs[256];   // indexed by the byte of the text
  std::vector<uint8_t> bits;
};

enum class FaceFamily { kSystem, kHelv, kTerminal };

struct FontRequest {
  FaceFamily family = FaceFamily::kHelv;
  bool bold = false;
  int charHeight = 0;  // wanted em in device pixels; 0: the face's default for the resolution
  int cellHeight = 0;  // wanted ascent + descent in device pixels, when charHeight is 0
};

struct RealizedFont {
  const Strike* strike = nullptr;
  int scale = 1;
};

struct BuiltInStrike;
// The glyphs of a built-in strike, one byte a pixel, with the strike's metrics.
void UnpackBuiltInStrike(const BuiltInStrike& source, Strike* strike);

FaceFamily FamilyOfFaceName(const char* face, bool* boldByName);
const char* CanonicalFaceName(FaceFamily family);
// The strike and scale nearest to the request at `logPixelsY` dots per inch; loads the face's
// strikes at first use.
RealizedFont RealizeFont(const FontRequest& request, int logPixelsY);
// Loads every face; whether each has all its strikes.
bool LoadAllStrikes();

}  // namespace platform::gdi

// Bitmap font strikes. Every face is a set of bitmap strikes built into the program
// (internal/built_in_strikes.h): Helvetica at 100 dpi and Terminus, rendered at build time, all
// 256 bytes, without hinting or grey levels, so text looks the same on every machine. A strike is
// unpacked at the face's first use.
#include "platform/gdi/internal/font_strikes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/internal/built_in_strikes.h"
#include "platform/gdi/mapping.h"

namespace platform::gdi {
namespace {

// Turns a request for text of some face and size into a bitmap strike and a whole-number
// magnification. RealizeFont gets the face's set from SetFor, which unpacks the matching built-in
// strikes the first time, then searches that set for the nearest size. The strike pointers it
// hands out point into these shared sets, which are not refilled once loaded.
constexpr int kMaxStrikes = 7;
constexpr int kMaxScale = 16;

struct StrikeSet {
  bool loaded = false;
  int count = 0;
  Strike strikes[kMaxStrikes];
};

// Helv regular, Helv bold, Terminal regular, Terminal bold (the order of BuiltInFace).
std::array<StrikeSet, 4>& Sets() {
  // Allocated once and not freed, so strike pointers held elsewhere stay usable even while static
  // objects are destroyed at exit.
  static auto* sets = new std::array<StrikeSet, 4>();
  return *sets;
}

StrikeSet& SetFor(FaceFamily family, bool bold) {
  auto& sets = Sets();
  const bool terminal = family == FaceFamily::kTerminal;
  const bool heavy = bold || family == FaceFamily::kSystem;
  // Each bold face directly follows its regular one in BuiltInFace, so bold Terminal is 2 + 1 = 3.
  // System has no strikes of its own and shares set 1, Helv bold.
  const int face = (terminal ? kTerminalRegularFace : kHelvRegularFace) + (heavy ? 1 : 0);
  StrikeSet& set = sets[static_cast<size_t>(face)];
  if (!set.loaded) {
    for (int i = 0; i < kBuiltInStrikeCount && set.count < kMaxStrikes; ++i) {
      if (kBuiltInStrikes[i].face == face)
        UnpackBuiltInStrike(kBuiltInStrikes[i], &set.strikes[set.count++]);
    }
    // Set even when no strike matched, so an empty face does not scan the table again.
    set.loaded = true;
  }
  return set;
}

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  // The loop stops at the shorter string's end; only two terminators compare equal here, so
  // "Courier" does not match "Courier New".
  return *a == *b;
}

// The default point size of each face.
int DefaultPoints(FaceFamily family) {
  switch (family) {
    case FaceFamily::kSystem:
      return 10;
    case FaceFamily::kHelv:
      return 8;
    case FaceFamily::kTerminal:
      return 12;
  }
  return 10;
}

}  // namespace

// Expects a freshly constructed strike, because maxCharWidth only grows from the value it already
// has.
void UnpackBuiltInStrike(const BuiltInStrike& source, Strike* strike) {
  strike->path = source.file;
  strike->bold = source.face == kHelvBoldFace || source.face == kTerminalBoldFace;
  strike->oemCharset = source.face == kTerminalRegularFace || source.face == kTerminalBoldFace;
  strike->fixedPitch = strike->oemCharset;
  strike->pixelSize = source.pixelSize;
  strike->ascent = source.ascent;
  strike->descent = source.descent;
  size_t pixels = 0;
  for (int byte = 0; byte < 256; ++byte)
    pixels += static_cast<size_t>(source.glyphs[byte].width) * source.glyphs[byte].rows;
  // Sized in full beforehand, since growing the vector later would invalidate `out` and the
  // offsets taken from it.
  strike->bits.resize(pixels);
  uint8_t* out = strike->bits.data();
  for (int byte = 0; byte < 256; ++byte) {
    const BuiltInGlyph& in = source.glyphs[byte];
    GlyphImage& g = strike->glyphs[byte];
    g.advance = in.advance;
    g.left = in.left;
    g.top = in.top;
    g.width = in.width;
    g.rows = in.rows;
    g.offset = static_cast<uint32_t>(out - strike->bits.data());
    // Rows follow each other without padding. A 3 x 5 glyph at bit 10 ends before bit 25, and its
    // first pixel is byte 1 shifted right by 5.
    const uint32_t end = in.bit + static_cast<uint32_t>(in.width) * in.rows;
    for (uint32_t bit = in.bit; bit < end; ++bit)
      *out++ = (source.bits[bit >> 3] >> (7 - (bit & 7))) & 1;
    if (byte >= 0x20)
      strike->maxCharWidth = std::max(strike->maxCharWidth, g.advance);
  }
  strike->aveCharWidth = strike->glyphs[static_cast<unsigned char>('x')].advance;
  strike->loaded = true;
}

// A null or empty name gives System with the flag left false; an unrecognised name falls back to
// Helv.
FaceFamily FamilyOfFaceName(const char* face, bool* boldByName) {
  if (boldByName != nullptr)
    *boldByName = false;
  if (face == nullptr || *face == 0)
    return FaceFamily::kSystem;
  if (EqualsIgnoringCase(face, "System")) {
    if (boldByName != nullptr)
      *boldByName = true;
    return FaceFamily::kSystem;
  }
  for (const char* fixed : {"Terminal", "Fixedsys", "Courier", "Courier New", "Terminus"}) {
    if (EqualsIgnoringCase(face, fixed))
      return FaceFamily::kTerminal;
  }
  return FaceFamily::kHelv;
}

const char* CanonicalFaceName(FaceFamily family) {
  switch (family) {
    case FaceFamily::kSystem:
      return "System";
    case FaceFamily::kHelv:
      return "Helv";
    case FaceFamily::kTerminal:
      return "Terminal";
  }
  return "System";
}

RealizedFont RealizeFont(const FontRequest& request, int logPixelsY) {
  const StrikeSet& set = SetFor(request.family, request.bold);
  bool byCell = false;
  int wanted = request.charHeight;
  if (wanted <= 0 && request.cellHeight > 0) {
    wanted = request.cellHeight;
    byCell = true;
  }
  // With neither height given, points become pixels: Helv's 8 at 96 dpi is 8 * 96 / 72, rounded to
  // 11.
  if (wanted <= 0)
    wanted = MulDiv(DefaultPoints(request.family), logPixelsY, 72);
  RealizedFont best;
  int bestError = 1 << 30;
  for (int i = 0; i < set.count; ++i) {
    const Strike& s = set.strikes[i];
    if (!s.loaded)
      continue;
    const int size = byCell ? s.ascent + s.descent : s.pixelSize;
    for (int scale = 1; scale <= kMaxScale; ++scale) {
      // Nearest size first, then the smaller scale (a real strike beats a magnified one).
      const int error = std::abs(size * scale - wanted) * (kMaxScale + 1) + scale;
      // The factor 17 exceeds the largest scale, so scale only breaks ties: for 24 pixels, size 24
      // scores 1 and size 12 doubled scores 2. On equal scores the earlier strike stays.
      if (error < bestError) {
        bestError = error;
        best = RealizedFont{&s, scale};
      }
    }
  }
  if (best.strike == nullptr && set.count > 0)
    best.strike = &set.strikes[0];  // not loaded
  return best;
}

bool LoadAllStrikes() {
  bool all = true;
  // System is left out because it uses the Helv bold set.
  for (FaceFamily family : {FaceFamily::kHelv, FaceFamily::kTerminal}) {
    for (bool bold : {false, true}) {
      const StrikeSet& set = SetFor(family, bold);
      all = all && set.count > 0;
      for (int i = 0; i < set.count; ++i) all = all && set.strikes[i].loaded;
    }
  }
  return all;
}

}  // namespace platform::gdi

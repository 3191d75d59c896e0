// Bitmap font strikes through FreeType. Every face is a set of bitmap strikes from the system's
// font packages (Helvetica at 100 dpi from xfonts-100dpi, Terminus from xfonts-terminus); a file
// is found at its Debian path or, failing that, through fontconfig by its file name. A strike is
// rendered once, all 256 bytes, without hinting or grey levels, so text looks the same wherever
// the same packages are installed.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos/code_page_437.h"
#include "platform/gdi/internal/font_strikes.h"
#include "platform/gdi/mapping.h"

namespace platform::gdi {
namespace {

// The folder is only used for the fixed path; the fontconfig search goes by the name alone.
struct StrikeFile {
  const char* folder;
  const char* name;
};

// The tables run from small to large. RealizeFont keeps the earlier strike on a tie, so the order
// decides which one wins.
constexpr StrikeFile kHelvRegular[] = {
    {"100dpi", "helvR08-ISO8859-1.pcf.gz"}, {"100dpi", "helvR10-ISO8859-1.pcf.gz"},
    {"100dpi", "helvR12-ISO8859-1.pcf.gz"}, {"100dpi", "helvR14-ISO8859-1.pcf.gz"},
    {"100dpi", "helvR18-ISO8859-1.pcf.gz"}, {"100dpi", "helvR24-ISO8859-1.pcf.gz"},
};
constexpr StrikeFile kHelvBold[] = {
    {"100dpi", "helvB08-ISO8859-1.pcf.gz"}, {"100dpi", "helvB10-ISO8859-1.pcf.gz"},
    {"100dpi", "helvB12-ISO8859-1.pcf.gz"}, {"100dpi", "helvB14-ISO8859-1.pcf.gz"},
    {"100dpi", "helvB18-ISO8859-1.pcf.gz"}, {"100dpi", "helvB24-ISO8859-1.pcf.gz"},
};
constexpr StrikeFile kTerminusRegular[] = {
    {"misc", "ter-u12n_unicode.pcf.gz"}, {"misc", "ter-u14n_unicode.pcf.gz"},
    {"misc", "ter-u16n_unicode.pcf.gz"}, {"misc", "ter-u20n_unicode.pcf.gz"},
    {"misc", "ter-u24n_unicode.pcf.gz"}, {"misc", "ter-u28n_unicode.pcf.gz"},
    {"misc", "ter-u32n_unicode.pcf.gz"},
};
constexpr StrikeFile kTerminusBold[] = {
    {"misc", "ter-u12b_unicode.pcf.gz"}, {"misc", "ter-u14b_unicode.pcf.gz"},
    {"misc", "ter-u16b_unicode.pcf.gz"}, {"misc", "ter-u20b_unicode.pcf.gz"},
    {"misc", "ter-u24b_unicode.pcf.gz"}, {"misc", "ter-u28b_unicode.pcf.gz"},
    {"misc", "ter-u32b_unicode.pcf.gz"},
};

// Must be at least the length of the longest table (Terminus has seven files), as LoadSet fills
// one array slot for each file.
constexpr int kMaxStrikes = 7;
constexpr int kMaxScale = 16;

// `loaded` means that loading was tried, not that it worked; each strike has its own flag for
// that.
struct StrikeSet {
  bool loaded = false;
  int count = 0;
  Strike strikes[kMaxStrikes];
};

// Helv regular, Helv bold, Terminal regular, Terminal bold.
std::array<StrikeSet, 4>& Sets() {
  // Allocated once and never freed, so the strike pointers that RealizeFont hands out stay valid
  // until the program ends.
  static auto* sets = new std::array<StrikeSet, 4>();
  return *sets;
}

// Answers an empty string when the file is found neither way; LoadStrike then leaves the strike
// unloaded.
std::string FindFontFile(const StrikeFile& file) {
  std::string path = std::string("/usr/share/fonts/X11/") + file.folder + "/" + file.name;
  if (access(path.c_str(), R_OK) == 0)
    return path;
  // Elsewhere: ask fontconfig for a font file of that name.
  std::string found;
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* set = FcFontList(config, pattern, objects)) {
      for (int i = 0; i < set->nfont && found.empty(); ++i) {
        FcChar8* candidate = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &candidate) != FcResultMatch)
          continue;
        // Compares only what follows the last slash, so the file may lie in any folder that
        // fontconfig knows.
        const char* name = std::strrchr(reinterpret_cast<const char*>(candidate), '/');
        if (name != nullptr && std::strcmp(name + 1, file.name) == 0) {
          // Copied into the string here because `candidate` points into the font set, which is
          // destroyed below.
          found = reinterpret_cast<const char*>(candidate);
        }
      }
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
  }
  return found;
}

FT_Library Library() {
  // Initialized on first use. A failure is remembered as null and not tried again, so no strike
  // loads after it.
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0)
      return static_cast<FT_Library>(nullptr);
    return l;
  }();
  return library;
}

// Fills in path and style first, so that they are set even for a strike that fails to load. Each
// early return leaves `loaded` false.
void LoadStrike(const StrikeFile& file, bool bold, bool oem, Strike* strike) {
  strike->path = FindFontFile(file);
  strike->bold = bold;
  strike->oemCharset = oem;
  strike->fixedPitch = oem;
  FT_Library library = Library();
  FT_Face face = nullptr;
  if (strike->path.empty() || library == nullptr ||
      FT_New_Face(library, strike->path.c_str(), 0, &face) != 0) {
    return;
  }
  // Needs a face with at least one bitmap size and uses the first; a purely scalable font is
  // refused.
  if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) {
    FT_Done_Face(face);
    return;
  }
  // FreeType gives these in 1/64 pixel, so the shift by 6 yields whole pixels: 704 becomes 11. The
  // descender is negative below the baseline and is turned into a positive depth.
  strike->pixelSize = static_cast<int>(face->available_sizes[0].y_ppem >> 6);
  strike->ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  strike->descent = static_cast<int>(-(face->size->metrics.descender >> 6));
  for (int byte = 0; byte < 256; ++byte) {
    // OEM strikes map the byte from code page 437 to a character code. The others take the byte
    // itself, which works because ISO 8859-1 matches the first 256 Unicode codes.
    const FT_ULong code =
        oem ? Cp437Glyph(static_cast<uint8_t>(byte)) : static_cast<FT_ULong>(byte);
    // Bytes without a glyph show the font's default glyph.
    const FT_UInt index = FT_Get_Char_Index(face, code);
    GlyphImage& g = strike->glyphs[byte];
    // A glyph that fails to load is skipped and does not stop the strike from loading.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0)
      continue;
    const FT_GlyphSlot slot = face->glyph;
    g.advance = static_cast<int>(slot->advance.x >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(slot->bitmap.width);
    g.rows = static_cast<int>(slot->bitmap.rows);
    // All glyphs share one array with a byte for each pixel and no padding between rows: pixel (x,
    // y) of a glyph lies at offset + y * width + x.
    g.offset = static_cast<uint32_t>(strike->bits.size());
    for (int y = 0; y < g.rows; ++y) {
      const unsigned char* row =
          slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch;
      for (int x = 0; x < g.width; ++x) {
        // Mono bitmaps hold eight pixels in a byte, leftmost in the highest bit: x = 10 reads
        // row[1] with mask 0x20. Grey bitmaps are cut at half intensity.
        const bool on = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                            ? (row[x >> 3] & (0x80 >> (x & 7))) != 0
                            : row[x] >= 128;
        strike->bits.push_back(on ? 1 : 0);
      }
    }
    // Control bytes do not count towards the widest character.
    if (byte >= 0x20)
      strike->maxCharWidth = std::max(strike->maxCharWidth, g.advance);
  }
  // The width of 'x' stands in for an average over the letters.
  strike->aveCharWidth = strike->glyphs[static_cast<unsigned char>('x')].advance;
  strike->loaded = true;
  FT_Done_Face(face);
}

// The table length N is taken from the array itself. The set counts as loaded even when files are
// missing, so the search for them is not repeated.
template <size_t N>
void LoadSet(StrikeSet* set, const StrikeFile (&files)[N], bool bold, bool oem) {
  set->count = static_cast<int>(N);
  for (size_t i = 0; i < N; ++i) LoadStrike(files[i], bold, oem, &set->strikes[i]);
  set->loaded = true;
}

StrikeSet& SetFor(FaceFamily family, bool bold) {
  auto& sets = Sets();
  const bool terminal = family == FaceFamily::kTerminal;
  const bool heavy = bold || family == FaceFamily::kSystem;
  // Index 0 or 1 is Helv, 2 or 3 Terminal, the odd ones bold. System has no strikes of its own and
  // always gets index 1, Helv bold.
  StrikeSet& set = sets[(terminal ? 2 : 0) + (heavy ? 1 : 0)];
  if (!set.loaded) {
    if (terminal) {
      heavy ? LoadSet(&set, kTerminusBold, true, true)
            : LoadSet(&set, kTerminusRegular, false, true);
    } else {
      heavy ? LoadSet(&set, kHelvBold, true, false) : LoadSet(&set, kHelvRegular, false, false);
    }
  }
  return set;
}

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  // True only when both strings end together, so "Courier" does not equal "Courier New".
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

FaceFamily FamilyOfFaceName(const char* face, bool* boldByName) {
  if (boldByName != nullptr)
    *boldByName = false;
  // A missing name also gives System, but `boldByName` stays false; only the name "System" itself
  // sets it.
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
  // Any other name falls back to Helv, so every request finds a family.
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
  // A positive character height wins over the cell height; the default size applies only when
  // neither is positive.
  int wanted = request.charHeight;
  if (wanted <= 0 && request.cellHeight > 0) {
    wanted = request.cellHeight;
    byCell = true;
  }
  // Points to pixels: Terminal's 12 points at 96 dpi make 12 * 96 / 72 = 16.
  if (wanted <= 0)
    wanted = MulDiv(DefaultPoints(request.family), logPixelsY, 72);
  RealizedFont best;
  int bestError = 1 << 30;
  for (int i = 0; i < set.count; ++i) {
    const Strike& s = set.strikes[i];
    if (!s.loaded)
      continue;
    // A cell height is measured against ascent plus descent, a character height against the pixel
    // size.
    const int size = byCell ? s.ascent + s.descent : s.pixelSize;
    for (int scale = 1; scale <= kMaxScale; ++scale) {
      // Nearest size first, then the smaller scale (a real strike beats a magnified one).
      const int error = std::abs(size * scale - wanted) * (kMaxScale + 1) + scale;
      if (error < bestError) {
        bestError = error;
        best = RealizedFont{&s, scale};
      }
    }
  }
  // With nothing loaded the caller still gets a strike pointer rather than null, and can tell from
  // its `loaded` flag.
  if (best.strike == nullptr && set.count > 0)
    best.strike = &set.strikes[0];  // not loaded
  return best;
}

bool LoadAllStrikes() {
  bool all = true;
  // System is left out because it shares the Helv bold set. SetFor runs for all four sets even
  // after a failure, so each of them gets loaded.
  for (FaceFamily family : {FaceFamily::kHelv, FaceFamily::kTerminal}) {
    for (bool bold : {false, true}) {
      const StrikeSet& set = SetFor(family, bold);
      for (int i = 0; i < set.count; ++i) all = all && set.strikes[i].loaded;
    }
  }
  return all;
}

}  // namespace platform::gdi

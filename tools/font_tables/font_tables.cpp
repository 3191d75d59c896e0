// Renders bitmap font strikes into a C++ source of read-only tables that the graphics layer is
// built with (platform/gdi/internal/built_in_strikes.h): every byte's glyph of each strike, as the
// program draws it, without hinting or grey levels.
//
//   font_tables OUT.cpp FACE=FONT-FILE...
//
// FACE is helv, helv-bold, terminal or terminal-bold; the terminal faces map the bytes through code
// page 437, the others through Latin-1. A file that cannot be read as a bitmap strike stops the
// build with a message on standard error.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/code_page_437.h"

namespace {

// Turns each FACE=FONT-FILE argument into one strike and prints all strikes as C++ arrays. main
// matches the face name first, because Render needs it to choose the character mapping; Render
// then copies metrics and pixels out of FreeType, and Write formats the result once every strike
// has succeeded. A strike's glyphs share one run of bits, and each glyph keeps the index at which
// its own begin.
struct FaceName {
  const char* argument;
  const char* enumerator;
  bool oem;
};

constexpr FaceName kFaces[] = {
    {"helv", "kHelvRegularFace", false},
    {"helv-bold", "kHelvBoldFace", false},
    {"terminal", "kTerminalRegularFace", true},
    {"terminal-bold", "kTerminalBoldFace", true},
};

// Write prints these fields by position into a BuiltInGlyph initialiser, so the order there must
// follow that type. The zero defaults are what a glyph that fails to load keeps.
struct Glyph {
  int advance = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  // Index of the glyph's first pixel in the strike's bits. Rows are not padded, so pixel (x, y) is
  // at bit + y * width + x; a 5 by 7 glyph at 0 takes 35 bits and the next starts at 35.
  uint32_t bit = 0;
};

struct RenderedStrike {
  std::string file;
  // Points into kFaces and must be set before Render, which reads its oem flag.
  const FaceName* face = nullptr;
  int pixelSize = 0;
  int ascent = 0;
  int descent = 0;
  Glyph glyphs[256];
  std::vector<bool> bits;
};

// Returns false so that a bool function can report and leave in one statement; main ignores the
// result and picks its own exit code.
bool Fail(const std::string& message) {
  std::fprintf(stderr, "font_tables: %s\n", message.c_str());
  return false;
}

bool Render(FT_Library library, const std::string& path, RenderedStrike* strike) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
    return Fail("cannot read the font " + path);
  // A size must be selected before the metrics and glyphs are read. The count is tested first, so
  // a font without strikes never reaches the selection.
  if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) {
    FT_Done_Face(face);
    return Fail(path + " holds no bitmap strike");
  }
  // FreeType gives these in 64ths of a pixel, so 832 becomes 13.
  strike->pixelSize = static_cast<int>(face->available_sizes[0].y_ppem >> 6);
  strike->ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  // The descender is negative below the baseline; -192 becomes a descent of 3.
  strike->descent = static_cast<int>(-(face->size->metrics.descender >> 6));
  for (int byte = 0; byte < 256; ++byte) {
    const FT_ULong code = strike->face->oem ? platform::Cp437Glyph(static_cast<uint8_t>(byte))
                                            : static_cast<FT_ULong>(byte);
    // Bytes without a glyph show the font's default glyph; one that fails to load draws nothing.
    const FT_UInt index = FT_Get_Char_Index(face, code);
    Glyph& g = strike->glyphs[byte];
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0)
      continue;
    // The slot is reused by the next load, so its pixels are copied within this pass.
    const FT_GlyphSlot slot = face->glyph;
    g.advance = static_cast<int>(slot->advance.x >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(slot->bitmap.width);
    g.rows = static_cast<int>(slot->bitmap.rows);
    g.bit = static_cast<uint32_t>(strike->bits.size());
    for (int y = 0; y < g.rows; ++y) {
      // Rows lie pitch bytes apart, which can be more than the width needs.
      const unsigned char* row =
          slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch;
      for (int x = 0; x < g.width; ++x) {
        // One-bit rows hold the leftmost pixel in the top bit: x = 10 is byte 1, mask 0x20. Other
        // bitmaps are read as a byte a pixel and cut at 128.
        strike->bits.push_back(slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                   ? (row[x >> 3] & (0x80 >> (x & 7))) != 0
                                   : row[x] >= 128);
      }
    }
  }
  FT_Done_Face(face);
  return true;
}

void Write(std::ostream& out, const std::vector<RenderedStrike>& strikes) {
  out << "// Made by tools/font_tables from the font files named below; not to be edited.\n"
         "#include \"platform/gdi/internal/built_in_strikes.h\"\n\n"
         "namespace platform::gdi {\nnamespace {\n\n";
  for (size_t s = 0; s < strikes.size(); ++s) {
    const RenderedStrike& strike = strikes[s];
    out << "// " << strike.file << "\nconstexpr uint8_t kBits" << s << "[] = {";
    // Rounded up, so 35 bits take 5 bytes; the spare low bits of the last byte stay 0.
    const size_t bytes = (strike.bits.size() + 7) / 8;
    for (size_t i = 0; i < bytes; ++i) {
      unsigned value = 0;
      for (size_t b = 0; b < 8; ++b) {
        const size_t bit = i * 8 + b;
        if (bit < strike.bits.size() && strike.bits[bit])
          value |= 0x80u >> b;
      }
      out << (i % 16 == 0 ? "\n    " : " ") << value << ",";
    }
    // The closing 0 keeps the array from being empty when a strike has no pixels, which would not
    // compile.
    out << "\n    0};\nconstexpr BuiltInGlyph kGlyphs" << s << "[256] = {\n";
    for (const Glyph& g : strike.glyphs) {
      out << "    {" << g.advance << ", " << g.left << ", " << g.top << ", " << g.width << ", "
          << g.rows << ", " << g.bit << "},\n";
    }
    out << "};\n\n";
  }
  out << "}  // namespace\n\nconst BuiltInStrike kBuiltInStrikes[] = {\n";
  for (size_t s = 0; s < strikes.size(); ++s) {
    const RenderedStrike& strike = strikes[s];
    out << "    {\"" << strike.file << "\", " << strike.face->enumerator << ", " << strike.pixelSize
        << ", " << strike.ascent << ", " << strike.descent << ", kGlyphs" << s << ", kBits" << s
        << "},\n";
  }
  out << "};\nconst int kBuiltInStrikeCount = " << strikes.size()
      << ";\n\n}  // namespace platform::gdi\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: font_tables OUT.cpp FACE=FONT-FILE...\n");
    return 2;
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    Fail("FreeType does not start");
    return 1;
  }
  // Released on every way out.
  const std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> release(library,
                                                                          FT_Done_FreeType);
  // Sized once, so strikes[0] belongs to argv[2] and the references taken in the loop stay valid.
  std::vector<RenderedStrike> strikes(static_cast<size_t>(argc - 2));
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    const size_t equals = argument.find('=');
    RenderedStrike& strike = strikes[static_cast<size_t>(i - 2)];
    for (const FaceName& face : kFaces) {
      // The whole name before the equals sign must match, so helv-bold is not taken for helv.
      // Without an equals sign no face is set, and the argument is refused before its path is cut
      // out.
      if (equals != std::string::npos && argument.compare(0, equals, face.argument) == 0 &&
          std::char_traits<char>::length(face.argument) == equals)
        strike.face = &face;
    }
    if (strike.face == nullptr) {
      Fail("no face named in \"" + argument + "\"");
      return 2;
    }
    const std::string path = argument.substr(equals + 1);
    // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole path.
    strike.file = path.substr(path.rfind('/') + 1);
    if (!Render(library, path, &strike))
      return 1;
  }
  // Written whole to a new file and renamed, so that a failed run leaves no half table behind.
  std::ostringstream text;
  Write(text, strikes);
  const std::string out = argv[1];
  const std::string partial = out + ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file << text.str();
    // A failed open or write shows here too, as the stream keeps its error state. The block then
    // closes the file before it is renamed.
    if (!file.flush()) {
      Fail("cannot write " + partial);
      return 1;
    }
  }
  if (std::rename(partial.c_str(), out.c_str()) != 0) {
    Fail("cannot write " + out);
    return 1;
  }
  return 0;
}

// The build's font renderer (tools/font_tables): a font that cannot be had stops the build with a
// message naming it and leaves no table behind, as does a configuration that cannot find the font
// files; a strike it can read becomes a table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gdi/internal/font_strikes.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/platform/scratch_folder.h"

namespace {

const std::string kTool = std::string(OVAMETRIC_BINARY_DIR) + "/font_tables";
const std::string kStrike = "/usr/share/fonts/X11/misc/ter-u12n_unicode.pcf.gz";

TEST(FontTables, AFontThatCannotBeHadStopsTheBuild) {
  ScratchFolder folder;
  const std::string notAFont = folder.Write("notes.pcf.gz", "not a font\n");
  const std::string out = folder.Path() + "/strikes.cpp";
  const struct {
    const char* what;
    std::string argument;
    int exitCode;
    std::string message;
  } cases[] = {
      {"a missing file", "helv=" + folder.Path() + "/helvR08.pcf.gz", 1,
       "font_tables: cannot read the font " + folder.Path() + "/helvR08.pcf.gz\n"},
      {"a file that is no font", "terminal=" + notAFont, 1,
       "font_tables: cannot read the font " + notAFont + "\n"},
      {"no face", kStrike, 2, "font_tables: no face named in \"" + kStrike + "\"\n"},
      {"an unknown face", "courier=" + kStrike, 2,
       "font_tables: no face named in \"courier=" + kStrike + "\"\n"},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(hosttest::RunProgram({kTool, out, c.argument}, &output, true), c.exitCode) << c.what;
    EXPECT_EQ(output, c.message) << c.what;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
  }
}

// Configuring a build where the font files are not is stopped at once, naming the file and the
// package that holds it.
TEST(FontTables, AConfigurationWithoutTheFontFilesStops) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder.Path() + "/fonts");
  std::string output;
  const int code =
      hosttest::RunProgram({"cmake", "-S", OVAMETRIC_SOURCE_DIR, "-B", folder.Path() + "/build",
                            "-DOVAMETRIC_FONT_DIRS=" + folder.Path() + "/fonts",
                            "-DBUILD_TESTING=OFF", "-DOVAMETRIC_BENCH=OFF"},
                           &output, true);
  EXPECT_NE(code, 0) << output;
  EXPECT_NE(output.find("The font file helvR08-ISO8859-1.pcf.gz is not in"), std::string::npos)
      << output;
  EXPECT_NE(output.find("xfonts-100dpi"), std::string::npos) << output;
}

TEST(FontTables, AStrikeBecomesATable) {
  if (!std::filesystem::exists(kStrike))
    GTEST_SKIP() << kStrike << " is not installed (scripts/setup.sh installs xfonts-terminus)";
  ScratchFolder folder;
  const std::string out = folder.Path() + "/strikes.cpp";
  std::string output;
  ASSERT_EQ(hosttest::RunProgram({kTool, out, "terminal-bold=" + kStrike}, &output, true), 0)
      << output;
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Terminus 12: 12 pixels, ascent 10, descent 2.
  EXPECT_NE(text.find("{\"ter-u12n_unicode.pcf.gz\", kTerminalBoldFace, 12, 10, 2, kGlyphs0, "
                      "kBits0},"),
            std::string::npos)
      << text.substr(0, 400);
  EXPECT_NE(text.find("const int kBuiltInStrikeCount = 1;"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out + ".partial"));
}

// The strikes the program carries, unpacked as it draws them: code page 437's blocks in the
// Terminal face show every pixel where the block is and none elsewhere, so a glyph read from the
// wrong place, a bit order turned round or a byte mapped to the wrong character shows.
TEST(FontTables, TheBuiltInBlocksAreWhereTheyBelong) {
  using platform::gdi::FaceFamily;
  const struct {
    unsigned char byte;
    const char* what;
    bool (*inked)(int x, int y, int width, int rows);
  } blocks[] = {
      {0xDB, "full block", [](int, int, int, int) { return true; }},
      {0xDD, "left half block", [](int x, int, int width, int) { return x < width / 2; }},
      {0xDE, "right half block", [](int x, int, int width, int) { return x >= width / 2; }},
      {0xDF, "upper half block", [](int, int y, int, int rows) { return y < rows / 2; }},
      {0x20, "space", [](int, int, int, int) { return false; }},
  };
  for (int height : {12, 16, 32}) {
    const platform::gdi::RealizedFont font =
        platform::gdi::RealizeFont({FaceFamily::kTerminal, false, height, 0}, 96);
    ASSERT_NE(font.strike, nullptr);
    const platform::gdi::Strike& s = *font.strike;
    ASSERT_TRUE(s.loaded) << height;
    EXPECT_EQ(s.pixelSize, height);
    EXPECT_EQ(font.scale, 1);
    for (const auto& b : blocks) {
      const platform::gdi::GlyphImage& g = s.glyphs[b.byte];
      ASSERT_EQ(g.width, g.advance) << b.what << " at " << height;
      ASSERT_EQ(g.rows, s.ascent + s.descent) << b.what << " at " << height;
      int wrong = 0;
      for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
          wrong += (s.bits[g.offset + static_cast<size_t>(y * g.width + x)] != 0) !=
                   b.inked(x, y, g.width, g.rows);
      EXPECT_EQ(wrong, 0) << b.what << " at " << height;
    }
  }
}

}  // namespace

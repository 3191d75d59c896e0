// The chart library on its own: video modes, the palette and line styles, the drawing of
// patterned boxes and styled lines with exact pixels, the chart's answers to bad calls, its own
// scaling, and the picture a terminal is sent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/chart/chart.h"
#include "platform/chart/graphics_drawing.h"
#include "platform/chart/terminal_picture.h"
#include "platform/machine/current/current_pc.h"
#include "platform/simulated/simulated_pc.h"
#include "tests/support/trace_file.h"

namespace {

namespace chart = platform::chart;

// Drives the chart library in-process against a simulated PC and a headless display, so results
// can be read back as pixels, trace lines or escape sequences. The mode, palette, line styles,
// current Pc and environment variables are shared by the whole process, so the fixture sets up a
// known state before a test and puts it back afterwards. Tests that draw must first enter graphics
// mode, and then read the screen directly or through the trace file. The terminal picture needs
// none of this state: it is a function of a surface and a cell grid, tested without the fixture.
class ChartLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("OVAMETRIC_DISPLAY", "headless", 1);
    ::unsetenv("OVAMETRIC_SNAPSHOT");
    platform::SimMachine machine;
    previous_ = platform::UsePc(std::make_unique<platform::SimulatedPc>(machine));
  }
  void TearDown() override {
    // The mode goes back to text while the headless display is still selected, since SetVideoMode
    // reads OVAMETRIC_DISPLAY.
    chart::SetVideoMode(chart::kDefaultMode);
    chart::ResetPalette();
    chart::ResetLineStyles();
    ::unsetenv("OVAMETRIC_DISPLAY");
    platform::UsePc(std::move(previous_));
  }
  // Turns the stored pixel back into its colour number, so expectations can be written as 0 to 15.
  // Call it only in graphics mode.
  static int ColourAt(int x, int y) {
    return chart::ColourNumberOfPixel(chart::GraphicsScreen().At(x, y));
  }

  // The Pc that was in use before SetUp, owned here until TearDown hands it back.
  std::unique_ptr<platform::Pc> previous_;
};

// SetVideoMode answers 0 for a refusal; success gives 30 in the graphics mode and 25 in text mode.
TEST_F(ChartLibrary, VideoModes) {
  EXPECT_EQ(chart::SetVideoMode(0x13), 0) << "a mode that is not offered";
  EXPECT_FALSE(chart::InGraphicsMode());
  ASSERT_EQ(chart::SetVideoMode(chart::kHighestResolution), 30);
  EXPECT_EQ(chart::CurrentVideoMode(), chart::kGraphics640x480x16);
  const platform::gdi::Surface& screen = chart::GraphicsScreen();
  EXPECT_EQ(screen.width, 640);
  EXPECT_EQ(screen.height, 480);
  // The last pixel of 640 x 480; a newly set mode starts out in colour 0.
  EXPECT_EQ(ColourAt(639, 479), 0);
  EXPECT_EQ(chart::SetVideoMode(chart::kDefaultMode), 25);
  EXPECT_EQ(chart::CurrentVideoMode(), chart::kTextMode);

  ::setenv("OVAMETRIC_DISPLAY", "nowhere", 1);
  // The variable is read at the call, not once per process, so changing it between two calls takes
  // effect.
  EXPECT_EQ(chart::SetVideoMode(chart::kHighestResolution), 0) << "a display that is not known";
  ::setenv("OVAMETRIC_DISPLAY", "headless", 1);
  platform::SimMachine noGraphics;
  noGraphics.graphics = false;
  // The display is headless again by now, so the refusal can only come from the machine. The Pc
  // from SetUp is dropped here, while previous_ still holds the one to restore.
  platform::UsePc(std::make_unique<platform::SimulatedPc>(noGraphics));
  EXPECT_EQ(chart::SetVideoMode(chart::kHighestResolution), 0) << "a machine without graphics";
  EXPECT_FALSE(chart::InGraphicsMode());
}

TEST_F(ChartLibrary, PaletteAndLineStylesAreSetAndReset) {
  chart::Palette palette;
  chart::GetPalette(palette);
  EXPECT_EQ(palette[1].colour, chart::DefaultPalette()[1].colour);
  palette[1].colour = 0x1B;  // only the display's 16 colours exist: 0x1B is 11
  palette[2].fill[3] = 0x5A;
  palette[2].plotChar = 'Q';
  // The colour is cut to its low four bits on the way in: 0x1B & 0x0F = 0x0B = 11. Fill bytes and
  // the plot character come back unchanged.
  chart::SetPalette(palette);
  chart::Palette back;
  chart::GetPalette(back);
  EXPECT_EQ(back[1].colour, 11);
  EXPECT_EQ(back[2].fill[3], 0x5A);
  EXPECT_EQ(back[2].plotChar, 'Q');
  chart::ResetPalette();
  chart::GetPalette(back);
  EXPECT_EQ(back[1].colour, chart::DefaultPalette()[1].colour);
  EXPECT_EQ(back[2].fill[3], chart::DefaultPalette()[2].fill[3]);

  chart::LineStyleSet styles;
  chart::GetLineStyles(styles);
  styles[2] = 0x1234;
  chart::SetLineStyles(styles);
  EXPECT_EQ(chart::LineStyleNumber(2), 0x1234);
  EXPECT_EQ(chart::LineStyleNumber(16), 0xFFFF) << "a number outside the set draws solid";
  chart::ResetLineStyles();
  EXPECT_EQ(chart::LineStyleNumber(2), chart::DefaultLineStyles()[2]);
}

TEST_F(ChartLibrary, DefaultsForAHorizontalStackedBarChart) {
  chart::ChartSettings settings;
  // A leftover title, so that the empty one expected below proves DefaultChart clears it.
  settings.mainTitle.text[0] = 'X';
  ASSERT_TRUE(chart::DefaultChart(settings, chart::kBarChart, chart::kStacked));
  EXPECT_EQ(settings.type, chart::kBarChart);
  EXPECT_EQ(settings.style, chart::kStacked);
  EXPECT_EQ(settings.mainTitle.text[0], '\0');
  EXPECT_TRUE(settings.valueAxis.autoScale);
  EXPECT_TRUE(settings.legend.shown);

  // Marks the settings again: a call that reset them before checking its arguments would lose the
  // 'Y'.
  settings.mainTitle.text[0] = 'Y';
  EXPECT_FALSE(chart::DefaultChart(settings, 3, chart::kStacked)) << "a type it does not draw";
  EXPECT_FALSE(chart::DefaultChart(settings, chart::kBarChart, 3)) << "a style it does not draw";
  EXPECT_EQ(settings.mainTitle.text[0], 'Y') << "a refused call leaves the settings alone";
}

TEST_F(ChartLibrary, PatternedBoxesAndStyledLinesHaveExactPixels) {
  ASSERT_NE(chart::SetVideoMode(chart::kHighestResolution), 0);
  // Rows 1 and 2 of a box from x 6 to 9 (10 excluded): the pattern is aligned to the screen, so
  // row 1 takes byte 1 and x 6 is its bit 1.
  const uint8_t pattern[8] = {0x00, 0x03, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00};
  // Set bits paint 12 and clear bits paint 1. The byte is chosen by y % 8 and the bit by 7 - x %
  // 8, so x 8 starts again at bit 7.
  chart::FillPatternedBox(RECT{6, 1, 10, 3}, pattern, 12, 1);
  const int row1[] = {12, 12, 1, 1};  // x 6, 7 set in 0x03; x 8, 9 are bits 7, 6 of 0x03
  const int row2[] = {1, 1, 12, 12};  // 0xC0: x 8 and 9
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ColourAt(6 + i, 1), row1[i]) << "x " << 6 + i;
    EXPECT_EQ(ColourAt(6 + i, 2), row2[i]) << "x " << 6 + i;
  }
  // The pattern bits for these three neighbours are clear, so a box drawn too far would leave 1
  // there, not 0.
  EXPECT_EQ(ColourAt(5, 1), 0) << "left of the box";
  EXPECT_EQ(ColourAt(10, 1), 0) << "the right edge is excluded";
  EXPECT_EQ(ColourAt(6, 3), 0) << "the bottom edge is excluded";

  // A dashed line, 4 on and 4 off, across, down and with its mask running on past 16 pixels.
  chart::StyledLine({0, 20}, {19, 20}, 14, 0xF0F0);
  // 0xC000 has only its top two bits set, so only y 0 and 1 are lit.
  chart::StyledLine({30, 0}, {30, 9}, 9, 0xC000);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(ColourAt(x, 20), (x % 8) < 4 ? 14 : 0) << "x " << x;
  for (int y = 0; y < 10; ++y) EXPECT_EQ(ColourAt(30, y), y < 2 ? 9 : 0) << "y " << y;
  chart::StyledLine({40, 40}, {43, 43}, 10, 0xFFFF);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ColourAt(40 + i, 40 + i), 10) << "diagonal " << i;
}

TEST_F(ChartLibrary, BadCallsAreRefused) {
  chart::ChartSettings settings;
  chart::DefaultChart(settings, chart::kBarChart, chart::kStacked);
  const float values[4] = {1, 2, 3, 4};
  const char* labels[2] = {"A", "B"};
  // The counts are series, categories and the length of a row in values. These arguments are
  // valid, so only the missing graphics mode can refuse them.
  EXPECT_EQ(chart::DrawMultiSeriesChart(settings, labels, values, 2, 2, 2, labels),
            chart::kChartNotInGraphicsMode);
  EXPECT_EQ(chart::InitChart(), chart::kChartNotInGraphicsMode);
  ASSERT_NE(chart::SetVideoMode(chart::kHighestResolution), 0);
  EXPECT_EQ(chart::InitChart(), chart::kChartDrawn);
  EXPECT_EQ(chart::DrawMultiSeriesChart(settings, labels, values, 0, 2, 2, labels),
            chart::kChartBadCounts);
  EXPECT_EQ(chart::DrawMultiSeriesChart(settings, labels, values, 2, 3, 2, labels),
            chart::kChartBadCounts)
      << "more categories than a row holds";
  // The bad scale and the bad type go into copies, which keeps settings valid for the last call.
  chart::ChartSettings fixed = settings;
  fixed.valueAxis.autoScale = false;
  fixed.valueAxis.scaleMin = 10;
  // Equal ends leave a range of zero, with nothing to divide the axis by.
  fixed.valueAxis.scaleMax = 10;
  EXPECT_EQ(chart::DrawMultiSeriesChart(fixed, labels, values, 2, 2, 2, labels),
            chart::kChartBadScale);
  chart::ChartSettings column = settings;
  column.type = 2;
  EXPECT_EQ(chart::DrawMultiSeriesChart(column, labels, values, 2, 2, 2, labels),
            chart::kChartBadType);
  // The same arguments as the first call, now accepted: the earlier refusals left nothing behind
  // that blocks drawing.
  EXPECT_EQ(chart::DrawMultiSeriesChart(settings, labels, values, 2, 2, 2, labels),
            chart::kChartDrawn);
}

// Left to itself the library scales in steps of 1, 2 or 5 and draws side-by-side bars from
// zero, one under the other.
TEST_F(ChartLibrary, AutomaticScaleAndSideBySideBars) {
  // Must exist before the chart is drawn, as the checks read what drawing writes to it.
  const test_support::TraceFile trace;
  ASSERT_NE(chart::SetVideoMode(chart::kHighestResolution), 0);
  chart::ChartSettings settings;
  chart::DefaultChart(settings, chart::kBarChart, chart::kSideBySide);
  settings.legend.shown = false;
  // Row by row: C: has 437.3 and D: 100 in series 1; C: has 20 and D: 0 in series 2.
  const float values[4] = {437.3f, 100.0f, 20.0f, 0.0f};  // series 1, then series 2
  const char* categories[2] = {"C:", "D:"};
  ASSERT_EQ(chart::DrawMultiSeriesChart(settings, categories, values, 2, 2, 2, nullptr),
            chart::kChartDrawn);
  std::vector<std::string> ticks;
  for (const auto& t : trace.Lines("text")) ticks.push_back(t[6]);
  // Tick labels are the first texts drawn, and later texts are cut off. 437.3 in steps of 50 needs
  // an axis up to 450, which makes ten labels from 0.
  ticks.resize(std::min<size_t>(ticks.size(), 10));
  EXPECT_EQ(ticks, (std::vector<std::string>{"0", "50", "100", "150", "200", "250", "300", "350",
                                             "400", "450"}));
  const auto bars = trace.Lines("bar");
  ASSERT_EQ(bars.size(), 4u);
  for (const auto& bar : bars) EXPECT_EQ(bar[3], bars[0][3]) << "every bar starts at zero";
  // Fields are text, hence stoi; y grows downwards, so the smaller value is the upper bar.
  EXPECT_LT(std::stoi(bars[0][4]), std::stoi(bars[1][4])) << "series 2 under series 1";
  EXPECT_EQ(bars[3][5], "0") << "a value of 0 gives an empty segment";
}

// Tick labels wider than the room between ticks are drawn on every n-th tick, none touching the
// next.
TEST_F(ChartLibrary, WideTickLabelsDoNotRunTogether) {
  // With ten intervals, 450 gives steps of 45 and all eleven labels fit. 3221250 gives steps of
  // 322125, whose labels are too wide, so every second tick is labelled: 0, 644250 and so on.
  const struct {
    float max;
    std::vector<std::string> labels;
  } cases[] = {
      {450.0f, {"0", "45", "90", "135", "180", "225", "270", "315", "360", "405", "450"}},
      {3221250.0f, {"0", "644250", "1288500", "1932750", "2577000", "3221250"}},
  };
  for (const auto& c : cases) {
    const test_support::TraceFile trace;
    ASSERT_NE(chart::SetVideoMode(chart::kHighestResolution), 0);
    chart::ChartSettings settings;
    chart::DefaultChart(settings, chart::kBarChart, chart::kStacked);
    // With no legend, category names or titles, every text line in the trace is a tick label.
    settings.legend.shown = false;
    settings.valueAxis.autoScale = false;
    settings.valueAxis.scaleMax = c.max;
    settings.valueAxis.tickInterval = c.max / 10;
    const float values[1] = {c.max / 2};
    ASSERT_EQ(chart::DrawMultiSeriesChart(settings, nullptr, values, 1, 1, 1, nullptr),
              chart::kChartDrawn);
    std::vector<std::string> labels;
    // Far enough left that the first label passes the gap check.
    int lastRight = -1000;
    for (const auto& t : trace.Lines("text")) {
      const int width = static_cast<int>(t[6].size()) * chart::kCharWidth;
      // The traced x is the middle of the label, so half its width leads back to the left edge.
      const int left = std::stoi(t[2]) - width / 2;
      // Asks for at least one blank character between neighbours, not merely no overlap.
      EXPECT_GE(left, lastRight + chart::kCharWidth) << t[6];
      lastRight = left + width;
      labels.push_back(t[6]);
    }
    EXPECT_EQ(labels, c.labels) << c.max;
  }
}

TEST(TerminalPicture, ColoursHalfBlocksScaleAndPlace) {
  EXPECT_EQ(chart::TerminalColourOf(1), 4);    // blue
  EXPECT_EQ(chart::TerminalColourOf(4), 1);    // red
  EXPECT_EQ(chart::TerminalColourOf(6), 3);    // brown, the terminal's yellow
  EXPECT_EQ(chart::TerminalColourOf(11), 14);  // light cyan
  EXPECT_EQ(chart::TerminalColourOf(14), 11);  // yellow

  // Two by two pixels in one cell row of two cells: white over black, black over light red.
  platform::gdi::Surface tiny(2, 2, 0);
  tiny.At(0, 0) = platform::gdi::PixelFromColor(chart::DisplayColour(15));
  tiny.At(1, 1) = platform::gdi::PixelFromColor(chart::DisplayColour(12));
  EXPECT_EQ(chart::TerminalPicture(tiny, 2, 1, true),
            "\x1b[0m\x1b[2J\x1b[1;1H\x1b[97;40m\xE2\x96\x80\x1b[30;101m\xE2\x96\x80\x1b[0m");
  // Outside UTF-8 a cell is one pixel, a blank in its colour: a line keeps its colour in the
  // cell that holds it.
  EXPECT_EQ(chart::TerminalPicture(tiny, 2, 1, false),
            "\x1b[0m\x1b[2J\x1b[1;1H\x1b[107m \x1b[101m \x1b[0m");

  // The screen on 80 x 24 cells: 64 x 48 pixels, centred across; a line one pixel high keeps
  // its colour in the cell that holds it.
  platform::gdi::Surface screen(640, 480, 0);
  for (int x = 0; x < 640; ++x)
    screen.At(x, 100) = platform::gdi::PixelFromColor(chart::DisplayColour(14));
  const std::string picture = chart::TerminalPicture(screen, 80, 24, true);
  EXPECT_NE(picture.find("\x1b[1;9H"), std::string::npos);
  EXPECT_EQ(picture.find("\x1b[25;"), std::string::npos) << "nothing below the last row";
  const size_t row6 = picture.find("\x1b[6;9H");  // pixel rows 10 and 11: screen rows 100-119
  ASSERT_NE(row6, std::string::npos);
  EXPECT_EQ(picture.compare(row6 + 6, 8, "\x1b[93;40m"), 0) << "yellow over black";
}

}  // namespace

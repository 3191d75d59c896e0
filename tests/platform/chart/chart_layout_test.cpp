// The chart's arithmetic without a screen: the scale it picks for the data, the ticks and labels
// along it, where the legend goes and where each of its entries starts, and how values and
// categories map onto the data window.
#include "platform/chart/chart_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace chart = platform::chart;

// Gives a bare yes or no, so it serves only the fallback check; comparisons that should show the
// coordinates on failure go through Text.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Turns a box into a string in the order left, top, right, bottom, so that a failed EXPECT_EQ
// prints both boxes in the same form as the braces in the cases.
std::string Text(const RECT& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

// Every expected step is a tenth of the range, zero included, rounded up to 1, 2, 5 or 10 times a
// power of ten; the ends then move outwards to whole steps. For -15 and 42 the range is 57, a
// tenth is 5.7, the step 10, and the scale runs from -20 to 50.
TEST(ChartLayout, AutomaticScaleTakesInTheDataInSteps) {
  struct Case {
    const char* what;
    std::vector<float> values;  // rows of rowLength, series after series
    // Series s has its value for category c at s * rowLength + c, so a row longer than the
    // category count carries values that must not count: the two 999s below.
    int series, categories, rowLength;
    bool stacked;
    double min, max, interval;
  };
  // Stacked, 40 + 60 and 70 + 30 both reach 100, while side by side the largest single bar, 70,
  // sets the end. Negatives stack on their own: -5 and -7 make -12, which a step of 5 takes to
  // -15.
  const Case cases[] = {
      {"stacked bars add their series", {40, 70, 60, 30}, 2, 2, 2, true, 0, 100, 10},
      {"side-by-side bars do not", {40, 70, 60, 30}, 2, 2, 2, false, 0, 70, 10},
      {"a value past the categories is not charted",
       {10, 20, 999, 5, 5, 999},
       2,
       2,
       3,
       true,
       0,
       25,
       5},
      {"a step of exactly 2 is kept", {20}, 1, 1, 1, false, 0, 20, 2},
      {"a step above 5 becomes 10", {60}, 1, 1, 1, false, 0, 60, 10},
      {"large figures", {1234567}, 1, 1, 1, false, 0, 1400000, 200000},
      {"small figures", {0.37f}, 1, 1, 1, false, 0, 0.4, 0.05},
      {"negative values reach left of zero", {-15, 42}, 1, 2, 2, false, -20, 50, 10},
      {"stacked negatives add apart from positives", {-5, -7, 30}, 3, 1, 1, true, -15, 30, 5},
      {"all zero: a scale of one", {0, 0}, 1, 2, 2, true, 0, 1, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Left at its defaults, so these cases also depend on automatic scaling being what a new axis
    // does.
    chart::AxisSettings axis;
    chart::Scale scale;
    const chart::ChartValues values{c.values.data(), c.series, c.categories, c.rowLength};
    ASSERT_TRUE(chart::ValueScale(axis, values, c.stacked, scale));
    EXPECT_DOUBLE_EQ(scale.min, c.min);
    EXPECT_DOUBLE_EQ(scale.max, c.max);
    EXPECT_DOUBLE_EQ(scale.interval, c.interval);
    EXPECT_DOUBLE_EQ(scale.factor, 1);
  }
}

TEST(ChartLayout, FixedScaleIsTakenAsSetAndRefusedWhenEmpty) {
  // Far outside the fixed 100 to 600, which shows that the data do not stretch a scale that was
  // set by hand.
  const float value = 5000;
  const chart::ChartValues values{&value, 1, 1, 1};
  chart::AxisSettings axis;
  axis.autoScale = false;
  axis.scaleMin = 100;
  axis.scaleMax = 600;
  axis.tickInterval = 50;
  axis.scaleFactor = 0;  // no factor: labels show the values themselves
  chart::Scale scale;
  ASSERT_TRUE(chart::ValueScale(axis, values, true, scale));
  EXPECT_DOUBLE_EQ(scale.min, 100);
  EXPECT_DOUBLE_EQ(scale.max, 600);
  EXPECT_DOUBLE_EQ(scale.interval, 50);
  // Labels divide by the factor, so the 0 set above has to come back as 1.
  EXPECT_DOUBLE_EQ(scale.factor, 1);

  axis.scaleMax = 100;
  EXPECT_FALSE(chart::ValueScale(axis, values, true, scale)) << "maximum at the minimum";
  axis.scaleMax = 50;
  EXPECT_FALSE(chart::ValueScale(axis, values, true, scale)) << "maximum under the minimum";
}

TEST(ChartLayout, TicksRunFromMinimumToMaximum) {
  struct Case {
    const char* what;
    chart::Scale scale;
    int count;
    double first, last;
  };
  // Each scale reads minimum, maximum, interval, factor. Three steps of 0.1 add up to slightly
  // more than 0.3 in binary, so a plain comparison with the maximum would lose the last tick. From
  // 0 to 1000 in ones there would be 1001 ticks; the limit stops them at 99.
  const Case cases[] = {
      {"whole steps", {0, 100, 10, 1}, 11, 0, 100},
      {"across zero", {-20, 50, 10, 1}, 8, -20, 50},
      {"fractional steps reach the maximum despite rounding", {0, 0.4, 0.05, 1}, 9, 0, 0.4},
      {"three tenths: the last tick lands a hair past 0.3", {0, 0.3, 0.1, 1}, 4, 0, 0.3},
      {"a step that does not divide the range stops under the maximum", {0, 25, 10, 1}, 3, 0, 20},
      {"no more than the most ticks", {0, 1000, 1, 1}, chart::kMaxTicks, 0, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double ticks[chart::kMaxTicks];
    // Must hold before going on, since the count picks the last tick to look at.
    ASSERT_EQ(chart::Ticks(c.scale, ticks), c.count);
    EXPECT_NEAR(ticks[0], c.first, 1e-9);
    EXPECT_NEAR(ticks[c.count - 1], c.last, 1e-9);
  }
  double ticks[chart::kMaxTicks];
  // Neither step would ever reach the maximum, so the answer is no ticks at all.
  EXPECT_EQ(chart::Ticks({0, 100, 0, 1}, ticks), 0) << "no step";
  EXPECT_EQ(chart::Ticks({0, 100, -5, 1}, ticks), 0) << "a step backwards";
}

TEST(ChartLayout, TickLabels) {
  struct Case {
    double value, factor;
    int16_t format, decimals;
    const char* label;
  };
  // The label shows the value divided by the factor: 1500 / 1000 gives "1.5". 2.5 without decimals
  // becomes "2" because an exact half goes to the even digit.
  const Case cases[] = {
      {450, 1, chart::kDecimalFormat, 0, "450"},
      {1500, 1000, chart::kDecimalFormat, 1, "1.5"},
      {450, 1, chart::kExponentialFormat, 1, "4.5e+02"},
      {-0.0, 1, chart::kDecimalFormat, 0, "0"},          // never "-0"
      {2.5, 1, chart::kDecimalFormat, -3, "2"},          // decimals below 0 count as none
      {1, 1, chart::kDecimalFormat, 40, "1.000000000"},  // and above 9 as 9
  };
  for (const Case& c : cases) {
    chart::AxisSettings axis;
    axis.tickFormat = c.format;
    axis.tickDecimals = c.decimals;
    char text[32];
    chart::TickLabel(axis, chart::Scale{0, 1, 1, c.factor}, c.value, text);
    EXPECT_STREQ(text, c.label) << c.value << " / " << c.factor;
  }
  chart::AxisSettings axis;
  // The minimum is the widest label here, not the maximum: "50" takes only 16 pixels.
  EXPECT_EQ(chart::WidestTickLabel(axis, {-20, 50, 10, 1}), 24)
      << "-20: three characters of 8 pixels";
}

TEST(ChartLayout, LabelsSkipTicksWhereTheyWouldTouch) {
  struct Case {
    int spacing, widest, every;
  };
  // A label needs its width and one character of 8 pixels, here 24 + 8 = 32, and the result is 32
  // / spacing rounded up: at 10 pixels apart 3.2 becomes every 4th tick.
  const Case cases[] = {
      {50, 24, 1},                            // room for the label and a character between
      {32, 24, 1},                            // just room
      {31, 24, 2},                            // a pixel short
      {20, 24, 2}, {10, 24, 4}, {0, 24, 32},  // ticks on top of each other count as a pixel apart
  };
  for (const Case& c : cases)
    EXPECT_EQ(chart::LabelEvery(c.spacing, c.widest), c.every) << c.spacing << " " << c.widest;
}

TEST(ChartLayout, WindowBoxes) {
  const RECT fallback{1, 2, 3, 4};
  chart::WindowSettings w;
  EXPECT_TRUE(SameRect(chart::WindowBox(w, fallback), fallback)) << "all zero: the fallback";
  w.x1 = 100;
  w.y1 = 50;
  w.x2 = 10;
  w.y2 = 5;
  // The right and bottom of a RECT are excluded, so the corner at 100, 50 gives 101 and 51.
  EXPECT_EQ(Text(chart::WindowBox(w, fallback)), Text({10, 5, 101, 51}))
      << "corners in either order, both inside";
}

// An entry takes 28 pixels plus 8 a character. A row adds 16 between entries and 8 at either end:
// 60 + 60 + 76 + 32 + 16 = 244. Height is 20 a row plus 4, and 8 pixels stay free between legend
// and chart.
TEST(ChartLayout, LegendSizeAndPlace) {
  const char* const labels[] = {"Used", "Free", "Packed"};  // entries 60, 60 and 76 wide
  const RECT screen{8, 40, 632, 472};
  struct Legend {
    const char* const* labels;
    int count;
    RECT area;
    int place;
  };
  // The legend's rows and size, its box, the area left to the chart, each entry's top left.
  struct Expected {
    int rows, width, height;
    RECT box, areaLeft;
    std::vector<POINT> spots;
  };
  struct Case {
    const char* what;
    Legend in;
    Expected out;
  };
  // Two entries of 60 need 60 + 16 + 60 + 16 = 152 pixels, so an area 150 wide puts one on each
  // row and one 152 wide puts two. Across, the box is centred: 8 + (624 - 244) / 2 = 198.
  const Case cases[] = {
      {"below, on one row, the last entry just fitting",
       {labels, 3, screen, chart::kLegendBottom},
       {1, 244, 24, {198, 448, 442, 472}, {8, 40, 632, 440}, {{206, 452}, {282, 452}, {358, 452}}}},
      {"above, in a narrow area: one entry a row",
       {labels, 3, {0, 0, 150, 300}, chart::kLegendTop},
       {3, 92, 64, {29, 0, 121, 64}, {0, 72, 150, 300}, {{37, 4}, {37, 24}, {37, 44}}}},
      {"above, two entries filling a row exactly",
       {labels, 3, {0, 0, 152, 300}, chart::kLegendTop},
       {2, 152, 44, {0, 0, 152, 44}, {0, 52, 152, 300}, {{8, 4}, {84, 4}, {8, 24}}}},
      {"on the right, one under the other",
       {labels, 3, screen, chart::kLegendRight},
       {3, 92, 64, {540, 224, 632, 288}, {8, 40, 532, 472}, {{548, 228}, {548, 248}, {548, 268}}}},
      {"on the left",
       {labels, 2, screen, chart::kLegendLeft},
       {2, 76, 44, {8, 234, 84, 278}, {92, 40, 632, 472}, {{16, 238}, {16, 258}}}},
      {"no labels: swatches only",
       {nullptr, 2, screen, chart::kLegendBottom},
       {1, 88, 24, {276, 448, 364, 472}, {8, 40, 632, 440}, {{284, 452}, {328, 452}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int room = c.in.area.right - c.in.area.left;
    const chart::LegendLayout layout =
        chart::LayOutLegend(c.in.labels, c.in.count, room, c.in.place);
    EXPECT_EQ(layout.across, c.in.place == chart::kLegendBottom || c.in.place == chart::kLegendTop);
    EXPECT_EQ(layout.rows, c.out.rows);
    EXPECT_EQ(layout.width, c.out.width);
    EXPECT_EQ(layout.height, c.out.height);
    // A copy, because PlaceLegend cuts the legend's share out of the area it is given.
    RECT area = c.in.area;
    const RECT box = chart::PlaceLegend(layout, c.in.place, area);
    EXPECT_EQ(Text(box), Text(c.out.box));
    EXPECT_EQ(Text(area), Text(c.out.areaLeft));
    // Guards the indexing of the expected spots in the loop below.
    ASSERT_EQ(c.out.spots.size(), static_cast<size_t>(c.in.count));
    POINT spots[3] = {};
    chart::LegendEntrySpots(c.in.labels, c.in.count, box, layout.across, spots);
    for (int s = 0; s < c.in.count; ++s) {
      EXPECT_EQ(spots[s].x, c.out.spots[s].x) << "entry " << s;
      EXPECT_EQ(spots[s].y, c.out.spots[s].y) << "entry " << s;
      if (layout.across) {
        // Touching the margin is allowed: the third entry of the first case ends at 358 + 76 =
        // 434, which is 442 - 8.
        EXPECT_LE(spots[s].x + chart::LegendEntryWidth(chart::LabelAt(c.in.labels, s)),
                  box.right - chart::kChartMargin)
            << "entry " << s << " inside the box";
      }
    }
  }
}

TEST(ChartLayout, PlotMapsValuesAndBands) {
  // The right edge, 301, is excluded, so 0 to 100 spreads over 200 pixels from x 100 to x 300.
  // 25.1 lands at 150.2 and is rounded to 150; values off the scale stop at its ends.
  chart::Plot p{{100, 0, 301, 50}, {0, 100, 10, 1}};
  const struct {
    double value;
    int x;
  } cases[] = {{0, 100}, {50, 200}, {100, 300}, {25.1, 150}, {-5, 100}, {150, 300}};
  for (const auto& c : cases) EXPECT_EQ(p.X(c.value), c.x) << c.value;
  // (50 - 2) / 4 = 12.
  EXPECT_DOUBLE_EQ(p.BandHeight(4), 12);  // the frame's two lines are not part of a band
  p.scale = {-20, 50, 10, 1};
  EXPECT_EQ(p.X(0), 157) << "zero two sevenths along: 57.1 pixels, rounded";
}

}  // namespace

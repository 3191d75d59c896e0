// A horizontal bar chart: titles at the top, the data window with its grid, the value axis
// below it, the category axis on its left, the legend where the settings place it.
#include "platform/chart/bar_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/chart/graphics_drawing.h"
#include "platform/chart/palette.h"
#include "platform/chart/video_modes.h"
#include "platform/trace.h"

namespace platform::chart {
namespace {

constexpr int kMargin = 8;  // inside the chart window, and between its parts
constexpr int kGap = 4;     // between a line of text and what it labels
constexpr int kTickLength = 4;
constexpr int kSwatchWidth = 24;  // a legend entry's sample of its series
constexpr int kSwatchHeight = 12;
// Size of the tick arrays. Ticks stops there, so a fixed scale of 0 to 1000 with a step of 5 gets
// ticks up to 495 only.
constexpr int kMaxTicks = 100;

constexpr uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The arguments of one chart call, gathered so that the helpers below can share them. It copies
// neither the values nor the label texts, so the caller's arrays must stay in place until Draw
// returns.
struct Chart {
  const ChartSettings& s;
  const Palette& palette;
  const char* const* categories;
  const float* values;
  int seriesCount;
  int categoryCount;
  int rowLength;
  const char* const* seriesLabels;

  // `entry` is a palette entry, not a colour number. The mask keeps the index within 0 to 15, so
  // entry 17 reads entry 1.
  int Colour(int entry) const { return palette[static_cast<size_t>(entry & 0x0F)].colour; }
  // Each series is one row of `rowLength` floats, of which the first `categoryCount` are used.
  // With rows of 27, series 1 and category 2 is values[29].
  float Value(int series, int category) const {
    return values[static_cast<size_t>(series) * rowLength + category];
  }
  // A missing array and a missing single label both read as empty text, so no caller has to test
  // for null.
  std::string_view Category(int c) const {
    return categories != nullptr && categories[c] != nullptr ? categories[c] : "";
  }
  std::string_view SeriesLabel(int series) const {
    return seriesLabels != nullptr && seriesLabels[series] != nullptr ? seriesLabels[series] : "";
  }
};

// The length is bounded by the field, so a title that fills it without a terminator is still read
// no further than its end. The view points into the settings.
std::string_view TitleText(const TitleSettings& title) {
  return {title.text, strnlen(title.text, sizeof title.text)};
}

// The stretch of values the data window spans and the step between ticks. `factor` divides the
// printed tick labels only; bars and ticks are placed by the undivided values.
struct Scale {
  double min = 0, max = 1, interval = 0, factor = 1;
};

// A step of 1, 2 or 5 times a power of ten near `rough`.
double RoundStep(double rough) {
  // Written as a negation so that a NaN is turned away along with zero and negative steps, before
  // the logarithm is taken.
  if (!(rough > 0))
    return 1;
  // For 43.7 the power is 10 and the mantissa 4.37, which goes up to 5 and gives a step of 50. The
  // mantissa is only ever rounded up, so the step is not smaller than asked for, apart from
  // floating-point rounding.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  const double mantissa = rough / power;
  return (mantissa <= 1 ? 1 : mantissa <= 2 ? 2 : mantissa <= 5 ? 5 : 10) * power;
}

// The range the bars reach: stacked bars add their series, side-by-side bars do not.
void DataRange(const Chart& c, double& low, double& high) {
  // Both ends start at zero, so zero is within the range even when all values lie on one side of
  // it.
  low = 0;
  high = 0;
  for (int category = 0; category < c.categoryCount; ++category) {
    double positive = 0, negative = 0;
    for (int series = 0; series < c.seriesCount; ++series) {
      const double v = c.Value(series, category);
      // Positive and negative values are summed apart because they grow from zero in opposite
      // directions. The values 30, -10 and 20 reach from -10 to 50 when stacked, and from -10 to
      // 30 side by side.
      if (c.s.style == kStacked) {
        (v >= 0 ? positive : negative) += v;
      } else {
        positive = std::max(positive, v);
        negative = std::min(negative, v);
      }
    }
    high = std::max(high, positive);
    low = std::min(low, negative);
  }
}

// Fills `scale` from the settings or, with autoScale, from the data. Answers false only for a
// fixed scale whose maximum is not above its minimum: Plot::X divides by that span.
bool ValueScale(const Chart& c, Scale& scale) {
  const AxisSettings& axis = c.s.valueAxis;
  scale.factor = axis.scaleFactor != 0 ? axis.scaleFactor : 1;
  if (!axis.autoScale) {
    scale.min = axis.scaleMin;
    scale.max = axis.scaleMax;
    scale.interval = axis.tickInterval;
    return scale.max > scale.min;
  }
  double low = 0, high = 0;
  DataRange(c, low, high);
  // With nothing but zeros the range would be empty and the scale without a span, so it is made 1
  // wide.
  if (high <= low)
    high = low + 1;
  // Both ends move outward to whole steps. Data from -30 to 100 asks for a step of 13 and gets 20,
  // so the scale runs from -40 to 100 and zero falls on a tick.
  scale.interval = RoundStep((high - low) / 10);
  scale.min = std::floor(low / scale.interval) * scale.interval;
  scale.max = std::ceil(high / scale.interval) * scale.interval;
  return true;
}

// The tick values from the minimum up to the maximum.
int Ticks(const Scale& scale, double (&ticks)[kMaxTicks]) {
  // Without a positive step the loop would never move past the minimum and would fill the array
  // with it.
  if (!(scale.interval > 0))
    return 0;
  int count = 0;
  // The slack of a millionth of a step keeps the last tick when rounding puts it a hair above the
  // maximum. Each tick is computed from the minimum by multiplication, so errors do not add up
  // from tick to tick.
  const double end = scale.max + scale.interval * 1e-6;
  for (double t = scale.min; t <= end && count < kMaxTicks; t = scale.min + count * scale.interval)
    ticks[count++] = t;
  return count;
}

// Dividing by the factor needs no test here, because ValueScale replaces a factor of 0 by 1. The
// decimals are held to 0 to 9, and a text too long for the buffer is cut.
void TickLabel(const AxisSettings& axis, const Scale& scale, double value, char (&text)[32]) {
  const int decimals = std::clamp<int>(axis.tickDecimals, 0, 9);
  const double shown = value / scale.factor;
  // Negative zero compares equal to 0 and is replaced by plain 0.0, which would otherwise print
  // with a minus sign.
  std::snprintf(text, sizeof text, axis.tickFormat == kExponentialFormat ? "%.*e" : "%.*f",
                decimals, shown == 0 ? 0.0 : shown);
}

// Measures the very texts DrawValueAxis prints, since both go through TickLabel. Draw uses the
// result for the right margin, DrawValueAxis for thinning the labels. It is 0 when there are no
// ticks.
int WidestTickLabel(const Chart& c, const Scale& scale) {
  double ticks[kMaxTicks];
  const int count = Ticks(scale, ticks);
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    char text[32];
    TickLabel(c.s.valueAxis, scale, ticks[i], text);
    widest = std::max(widest, TextWidth(text));
  }
  return widest;
}

// Four zeros mean that no place was set. Otherwise the corners may come in either order and are
// inclusive, while a RECT excludes its right and bottom edge, hence the added 1: x1 = 100 and x2 =
// 20 give left 20 and right 101.
RECT WindowBox(const WindowSettings& w, const RECT& fallback) {
  if (w.x1 == 0 && w.y1 == 0 && w.x2 == 0 && w.y2 == 0)
    return fallback;
  return RECT{std::min(w.x1, w.x2), std::min(w.y1, w.y2), std::max(w.x1, w.x2) + 1,
              std::max(w.y1, w.y2) + 1};
}

void StyledFrame(const RECT& box, int colour, LineStyle style) {
  const int r = box.right - 1, b = box.bottom - 1;
  StyledLine({box.left, box.top}, {r, box.top}, colour, style);
  StyledLine({r, box.top}, {r, b}, colour, style);
  StyledLine({r, b}, {box.left, b}, colour, style);
  StyledLine({box.left, b}, {box.left, box.top}, colour, style);
}

void DrawWindow(const Chart& c, const WindowSettings& w, const RECT& box) {
  const int background = c.Colour(w.background);
  FillPatternedBox(box, kSolid, background, background);
  if (w.border)
    StyledFrame(box, c.Colour(w.borderColour), LineStyleNumber(w.borderStyle));
}

// A title on its own line across `box`; answers the height it took.
int DrawTitle(const Chart& c, const TitleSettings& title, const RECT& box, int y) {
  const std::string_view text = TitleText(title);
  // An empty title takes no height, so whatever stands below it moves up.
  if (text.empty())
    return 0;
  // `x` is the anchor that `align` refers to: the middle, the left edge or the right edge of the
  // box. The two must be changed together.
  int x = (box.left + box.right) / 2;
  UINT align = TA_CENTER | TA_TOP;
  if (title.justify == kJustifyLeft) {
    x = box.left;
    align = TA_LEFT | TA_TOP;
  } else if (title.justify == kJustifyRight) {
    x = box.right;
    align = TA_RIGHT | TA_TOP;
  }
  DrawText(x, y, align, c.Colour(title.colour), text);
  return kCharHeight + kGap;
}

// --- The legend --------------------------------------------------------------------------

int LegendEntryWidth(const Chart& c, int series) {
  return kSwatchWidth + kGap + TextWidth(c.SeriesLabel(series));
}

struct LegendLayout {
  int width = 0, height = 0;
  int rows = 0;
};

// Entries run across in rows no wider than `room` (below or above the chart), or one under the
// other (beside it).
LegendLayout LayOutLegend(const Chart& c, int room, bool across) {
  LegendLayout layout;
  int rowWidth = 0;
  int widest = 0;
  layout.rows = 1;
  for (int s = 0; s < c.seriesCount; ++s) {
    const int w = LegendEntryWidth(c, s);
    widest = std::max(widest, w);
    if (!across) {
      layout.rows = c.seriesCount;
      continue;
    }
    // Two margins separate neighbours in a row. With entries of 100 pixels and a room of 250, two
    // take 216 of the 234 left between the margins; a third would need 332 and starts a new row.
    const int needed = rowWidth == 0 ? w : rowWidth + 2 * kMargin + w;
    // The first entry of a row is never moved on, so one wider than the room gets a row to itself
    // instead of leaving an empty row before it.
    if (rowWidth != 0 && needed > room - 2 * kMargin) {
      ++layout.rows;
      layout.width = std::max(layout.width, rowWidth);
      rowWidth = w;
    } else {
      rowWidth = needed;
    }
  }
  // The last row has not been compared with the others inside the loop, so it is taken into
  // account here.
  layout.width = std::max(across ? std::max(layout.width, rowWidth) : widest, 0) + 2 * kMargin;
  layout.height = layout.rows * kCharHeight + (layout.rows - 1) * kGap + 2 * kGap;
  return layout;
}

void DrawLegend(const Chart& c, const RECT& box, bool across) {
  const LegendSettings& legend = c.s.legend;
  DrawWindow(c, legend.window, box);
  int x = box.left + kMargin;
  int y = box.top + kGap;
  for (int s = 0; s < c.seriesCount; ++s) {
    const int w = LegendEntryWidth(c, s);
    // Rows are broken again from the width of the box, which LayOutLegend made wide enough for its
    // widest row. As there, an entry at the start of a row stays where it is, however wide.
    if (across && x != box.left + kMargin && x + w > box.right - kMargin) {
      x = box.left + kMargin;
      y += kCharHeight + kGap;
    }
    // Series count from 0 but take palette entries from 1. DrawSegment uses the same shift, which
    // is what makes a sample match its bars.
    const PaletteEntry& entry = c.palette[static_cast<size_t>((s + 1) & 0x0F)];
    const int swatchTop = y + (kCharHeight - kSwatchHeight) / 2;
    const RECT swatch{x, swatchTop, x + kSwatchWidth, swatchTop + kSwatchHeight};
    FillPatternedBox(swatch, entry.fill, entry.colour, c.Colour(legend.window.background));
    FrameBox(swatch, entry.colour);
    DrawText(x + kSwatchWidth + kGap, y, TA_LEFT | TA_TOP, c.Colour(legend.textColour),
             c.SeriesLabel(s));
    if (across) {
      x += w + 2 * kMargin;
    } else {
      y += kCharHeight + kGap;
    }
  }
}

// Takes the legend's room from `area` and answers its box.
RECT PlaceLegend(const Chart& c, RECT& area, bool& across) {
  // Bottom and top lay the entries out in rows. Of the other places, left has its own branch and
  // whatever remains goes to the right. The side of `area` facing the legend moves in by the
  // legend's size and a margin, so the data window must be measured after this call.
  const int place = c.s.legend.place;
  across = place == kLegendBottom || place == kLegendTop;
  const LegendLayout layout = LayOutLegend(c, area.right - area.left, across);
  RECT box{};
  if (across) {
    box.left = (area.left + area.right - layout.width) / 2;
    box.right = box.left + layout.width;
    if (place == kLegendBottom) {
      box.bottom = area.bottom;
      box.top = box.bottom - layout.height;
      area.bottom = box.top - kMargin;
    } else {
      box.top = area.top;
      box.bottom = box.top + layout.height;
      area.top = box.bottom + kMargin;
    }
  } else {
    box.top = (area.top + area.bottom - layout.height) / 2;
    box.bottom = box.top + layout.height;
    if (place == kLegendLeft) {
      box.left = area.left;
      box.right = box.left + layout.width;
      area.left = box.right + kMargin;
    } else {
      box.right = area.right;
      box.left = box.right - layout.width;
      area.right = box.left - kMargin;
    }
  }
  return box;
}

// --- Axes and bars -----------------------------------------------------------------------

struct Plot {
  RECT data;  // the data window, right and bottom excluded
  Scale scale;
  // Values beyond the scale are held at the window's edges. The span must be positive, which
  // ValueScale has checked. With a scale of 0 to 200, left 100 and right 501, the value 50 is a
  // quarter of 400 pixels and lands on x = 200.
  int X(double value) const {
    const double span = scale.max - scale.min;
    const double fraction = std::clamp((value - scale.min) / span, 0.0, 1.0);
    return data.left + static_cast<int>(std::lround(fraction * (data.right - 1 - data.left)));
  }
  // One pixel row at the top and one at the bottom are left to the frame, which is why callers
  // start counting at data.top + 1. A window 202 pixels high with 4 categories gives bands of 50.
  double BandHeight(int count) const {
    return static_cast<double>(data.bottom - data.top - 2) / count;
  }
};

void DrawGrid(const Chart& c, const Plot& p) {
  const AxisSettings& axis = c.s.valueAxis;
  if (axis.grid) {
    double ticks[kMaxTicks];
    const int count = Ticks(p.scale, ticks);
    for (int i = 0; i < count; ++i) {
      const int x = p.X(ticks[i]);
      // Ticks on the left or right edge get no grid line, as it would run over the window's frame.
      if (x > p.data.left && x < p.data.right - 1)
        StyledLine({x, p.data.top + 1}, {x, p.data.bottom - 2}, c.Colour(axis.axisColour),
                   LineStyleNumber(axis.gridStyle));
    }
  }
  const AxisSettings& across = c.s.categoryAxis;
  if (across.grid) {
    const double band = p.BandHeight(c.categoryCount);
    // Starts at 1 because lines are wanted between bands, not above the first one.
    for (int i = 1; i < c.categoryCount; ++i) {
      const int y = p.data.top + 1 + static_cast<int>(std::lround(i * band));
      StyledLine({p.data.left + 1, y}, {p.data.right - 2, y}, c.Colour(across.axisColour),
                 LineStyleNumber(across.gridStyle));
    }
  }
}

void DrawValueAxis(const Chart& c, const Plot& p) {
  const AxisSettings& axis = c.s.valueAxis;
  const int colour = c.Colour(axis.axisColour);
  const int y = p.data.bottom - 1;
  StyledLine({p.data.left, y}, {p.data.right - 1, y}, colour, 0xFFFF);
  double ticks[kMaxTicks];
  const int count = Ticks(p.scale, ticks);
  // Labels too wide for the room between ticks go on every second (third, ...) tick only, so
  // that no two run into each other.
  int every = 1;
  if (count > 1) {
    // At least 1, because ticks that fall on the same pixel column would otherwise make the next
    // line divide by zero.
    const int spacing = std::max(1, p.X(ticks[1]) - p.X(ticks[0]));
    // Rounds the quotient up. If the widest label and one character of space take 48 pixels and
    // ticks are 30 apart, (48 + 29) / 30 gives 2, so every second tick is labelled.
    every = std::max(1, (WidestTickLabel(c, p.scale) + kCharWidth + spacing - 1) / spacing);
  }
  for (int i = 0; i < count; ++i) {
    const int x = p.X(ticks[i]);
    StyledLine({x, y}, {x, y + kTickLength}, colour, 0xFFFF);
    if (axis.labelled && i % every == 0) {
      char text[32];
      TickLabel(axis, p.scale, ticks[i], text);
      DrawText(x, y + kTickLength + kGap, TA_CENTER | TA_TOP, colour, text);
    }
  }
  // These offsets repeat the room Draw sets aside below the data window; a change in one place
  // needs the same change in the other.
  const int titleY = y + kTickLength + kGap + (axis.labelled ? kCharHeight + kGap : 0);
  DrawText((p.data.left + p.data.right) / 2, titleY, TA_CENTER | TA_TOP,
           c.Colour(axis.title.colour), TitleText(axis.title));
}

void DrawCategoryAxis(const Chart& c, const Plot& p, int titleX) {
  const AxisSettings& axis = c.s.categoryAxis;
  const int colour = c.Colour(axis.axisColour);
  StyledLine({p.data.left, p.data.top}, {p.data.left, p.data.bottom - 1}, colour, 0xFFFF);
  const double band = p.BandHeight(c.categoryCount);
  for (int i = 0; i < c.categoryCount && axis.labelled; ++i) {
    // The middle of the band, where DrawBars also centres a stacked bar: with bands of 50 pixels
    // the labels sit 25, 75 and 125 pixels down.
    const int middle = p.data.top + 1 + static_cast<int>(std::lround((i + 0.5) * band));
    DrawText(p.data.left - kMargin, middle - kCharHeight / 2, TA_RIGHT | TA_TOP, colour,
             c.Category(i));
  }
  const std::string_view title = TitleText(axis.title);
  // The title is read downward, one character to a line, so its height is its length times the
  // character height.
  const int height = static_cast<int>(title.size()) * kCharHeight;
  DrawTextDownward(titleX, (p.data.top + p.data.bottom - height) / 2, c.Colour(axis.title.colour),
                   title);
}

void DrawSegment(const Chart& c, int category, int series, const RECT& box) {
  const PaletteEntry& entry = c.palette[static_cast<size_t>((series + 1) & 0x0F)];
  // A segment of no width, such as a value of 0, is not drawn, since its frame would still leave a
  // mark. Its trace line is written all the same, with width 0.
  if (box.right > box.left && box.bottom > box.top) {
    FillPatternedBox(box, entry.fill, entry.colour, c.Colour(c.s.dataWindow.background));
    FrameBox(box, entry.colour);
  }
  if (trace::Enabled()) {
    trace::Line({"bar", c.Category(category), trace::Decimal(series + 1), trace::Decimal(box.left),
                 trace::Decimal(box.top), trace::Decimal(box.right - box.left),
                 trace::Decimal(box.bottom - box.top), trace::Decimal(entry.colour)});
  }
}

void DrawBars(const Chart& c, const Plot& p) {
  const double band = p.BandHeight(c.categoryCount);
  const double zero = std::clamp(0.0, p.scale.min, p.scale.max);
  for (int i = 0; i < c.categoryCount; ++i) {
    const double bandTop = p.data.top + 1 + i * band;
    if (c.s.style == kStacked) {
      // Positive values run right from zero, negative ones left, each after the one before.
      const int thickness = std::max(1, static_cast<int>(std::lround(band * 0.6)));
      // The bar takes 60% of its band and is centred in it: in a band of 50 pixels it is 30 thick
      // and starts 10 down.
      const int top = static_cast<int>(std::lround(bandTop + (band - thickness) / 2));
      double right = zero, left = zero;
      for (int s = 0; s < c.seriesCount; ++s) {
        const double v = c.Value(s, i);
        // `right` and `left` hold the ends reached so far, as values and not pixels, so
        // neighbouring segments share an edge and rounding does not build up. From a zero base,
        // 30, -10 and 20 cover 0 to 30, -10 to 0 and 30 to 50.
        double from = right, to = right + v;
        if (v < 0) {
          from = left + v;
          to = left;
          left = from;
        } else {
          right = to;
        }
        DrawSegment(c, i, s, RECT{p.X(from), top, p.X(to), top + thickness});
      }
    } else {
      // The series share 80% of the band, with a tenth left free at either side. In a band of 50
      // pixels two series get 20 each, the first starting 5 down.
      const double thickness = band * 0.8 / c.seriesCount;
      for (int s = 0; s < c.seriesCount; ++s) {
        const double v = c.Value(s, i);
        const int top = static_cast<int>(std::lround(bandTop + band * 0.1 + s * thickness));
        // The same expression as the next series' top, so neighbouring bars meet without a gap or
        // an overlap. The bottom is kept at least one row below the top, so a very thin bar stays
        // visible.
        const int bottom =
            static_cast<int>(std::lround(bandTop + band * 0.1 + (s + 1) * thickness));
        DrawSegment(
            c, i, s,
            RECT{p.X(std::min(zero, v)), top, p.X(std::max(zero, v)), std::max(bottom, top + 1)});
      }
    }
  }
}

// Works from the outside in: the titles and the legend take their room from `area`, and the data
// window gets what the axes leave of it. The window and titles are drawn before the scale and the
// room are checked, so a failing result can leave a partly drawn screen.
int Draw(const Chart& c) {
  const ChartSettings& s = c.s;
  gdi::Surface& screen = GraphicsScreen();
  const RECT whole{0, 0, screen.width, screen.height};
  const RECT chartBox = WindowBox(s.chartWindow, whole);
  DrawWindow(c, s.chartWindow, chartBox);

  RECT area{chartBox.left + kMargin, chartBox.top + kMargin, chartBox.right - kMargin,
            chartBox.bottom - kMargin};
  area.top += DrawTitle(c, s.mainTitle, area, area.top);
  area.top += DrawTitle(c, s.subTitle, area, area.top);
  area.top += kGap;

  bool across = true;
  RECT legendBox{};
  if (s.legend.shown)
    legendBox = PlaceLegend(c, area, across);

  Plot p;
  // The scale comes before the layout because the width of the tick labels, needed for the right
  // margin, depends on it.
  if (!ValueScale(c, p.scale))
    return kChartBadScale;
  // Room below the data window for the ticks, their labels and the axis title; on its left for
  // the category labels and the title read downward; on its right for half the last label.
  const AxisSettings& value = s.valueAxis;
  const AxisSettings& category = s.categoryAxis;
  const int titleX = area.left + kCharWidth / 2;
  int labels = 0;
  for (int i = 0; i < c.categoryCount; ++i) labels = std::max(labels, TextWidth(c.Category(i)));
  RECT data = area;
  data.left += (TitleText(category.title).empty() ? 0 : kCharWidth + kMargin) +
               (category.labelled ? labels + kMargin : 0);
  data.right -= WidestTickLabel(c, p.scale) / 2;
  data.bottom -= kTickLength + kGap + (value.labelled ? kCharHeight + kGap : 0) +
                 (TitleText(value.title).empty() ? 0 : kCharHeight);
  // Corners given in the settings replace the computed box entirely, including the room kept for
  // labels and axis titles.
  p.data = WindowBox(s.dataWindow, data);
  // Besides the two frame rows there must be a row for each category, so that no band is thinner
  // than a pixel: 26 categories need at least 28 rows.
  if (p.data.right - p.data.left < 16 || p.data.bottom - p.data.top < c.categoryCount + 2)
    return kChartNoRoom;

  DrawWindow(c, s.dataWindow, p.data);
  // Later parts cover earlier ones: bars lie over the grid, and the axis lines are drawn after the
  // bars, whose frames can touch the window's left edge.
  DrawGrid(c, p);
  DrawBars(c, p);
  DrawValueAxis(c, p);
  DrawCategoryAxis(c, p, titleX);
  if (s.legend.shown)
    DrawLegend(c, legendBox, across);
  return kChartDrawn;
}

}  // namespace

// Puts the palette and line styles back to their defaults, so a caller's own palette must be set
// after this call, as DrawUsageChart does.
int InitChart() {
  if (!InGraphicsMode())
    return kChartNotInGraphicsMode;
  ResetPalette();
  ResetLineStyles();
  return kChartDrawn;
}

int DrawMultiSeriesChart(const ChartSettings& settings, const char* const* categoryLabels,
                         const float* values, int seriesCount, int categoryCount, int rowLength,
                         const char* const* seriesLabels) {
  if (!InGraphicsMode())
    return kChartNotInGraphicsMode;
  if (settings.type != kBarChart || (settings.style != kSideBySide && settings.style != kStacked))
    return kChartBadType;
  // Series use palette entries from 1 up, so their number must stay below the entry count. More
  // categories than a row holds would read into the next series' row.
  if (values == nullptr || seriesCount < 1 || seriesCount >= kPaletteEntries || categoryCount < 1 ||
      categoryCount > rowLength)
    return kChartBadCounts;
  const Chart chart{settings,    CurrentPalette(), categoryLabels, values,
                    seriesCount, categoryCount,    rowLength,      seriesLabels};
  const int result = Draw(chart);
  // The screen is presented whatever Draw answered, so the caller has to look at the result to
  // learn whether the chart is complete.
  PresentGraphicsScreen();
  return result;
}

}  // namespace platform::chart

// A horizontal bar chart: titles at the top, the data window with its grid, the value axis
// below it, the category axis on its left, the legend where the settings place it.
#include "platform/chart/bar_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/base/trace.h"
#include "platform/chart/chart_layout.h"
#include "platform/chart/graphics_drawing.h"
#include "platform/chart/palette.h"
#include "platform/chart/video_modes.h"

namespace platform::chart {
namespace {

constexpr uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// What one drawing works from, handed to the helpers by reference. It borrows the settings, values
// and labels from the caller, so it must not outlive the call that builds it.
struct Chart {
  const ChartSettings& s;
  const Palette& palette;
  const char* const* categories;
  ChartValues v;
  const char* const* seriesLabels;

  // The mask keeps the index within 0..15 for whatever number the settings hold: 17 reads entry 1.
  int Colour(int entry) const { return palette[static_cast<size_t>(entry & 0x0F)].colour; }
  bool Stacked() const { return s.style == kStacked; }
  std::string_view Category(int c) const { return LabelAt(categories, c); }
  std::string_view SeriesLabel(int series) const { return LabelAt(seriesLabels, series); }
};

// A text that fills its whole array needs no terminator; strnlen stops at the array's size.
std::string_view TitleText(const TitleSettings& title) {
  return {title.text, strnlen(title.text, sizeof title.text)};
}

void StyledFrame(const RECT& box, int colour, LineStyle style) {
  // The box excludes its right and bottom edges, so the frame runs one pixel inside them: a box
  // from 0 to 10 gets its lines at 0 and 9.
  const int r = box.right - 1, b = box.bottom - 1;
  StyledLine({box.left, box.top}, {r, box.top}, colour, style);
  StyledLine({r, box.top}, {r, b}, colour, style);
  StyledLine({r, b}, {box.left, b}, colour, style);
  StyledLine({box.left, b}, {box.left, box.top}, colour, style);
}

void DrawWindow(const Chart& c, const WindowSettings& w, const RECT& box) {
  const int background = c.Colour(w.background);
  // Both colours are the background, so the fill is plain whatever the pattern.
  FillPatternedBox(box, kSolid, background, background);
  if (w.border)
    StyledFrame(box, c.Colour(w.borderColour), LineStyleNumber(w.borderStyle));
}

// A title on its own line across `box`; answers the height it took.
int DrawTitle(const Chart& c, const TitleSettings& title, const RECT& box, int y) {
  // An empty title takes no height, so that what comes below it moves up.
  const std::string_view text = TitleText(title);
  if (text.empty())
    return 0;
  // x is the point the alignment refers to, so the two must change together; a justification other
  // than left or right is centred.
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
  return kCharHeight + kChartGap;
}

// --- The legend --------------------------------------------------------------------------

void DrawLegend(const Chart& c, const RECT& box, bool across) {
  const LegendSettings& legend = c.s.legend;
  DrawWindow(c, legend.window, box);
  POINT spots[kPaletteEntries];  // a chart has fewer series than the palette has entries
  LegendEntrySpots(c.seriesLabels, c.v.seriesCount, box, across, spots);
  for (int s = 0; s < c.v.seriesCount; ++s) {
    const int x = spots[s].x, y = spots[s].y;
    // Series 0 takes palette entry 1, series 1 entry 2. DrawSegment uses the same shift, and the
    // two must agree for a swatch to match its bars.
    const PaletteEntry& entry = c.palette[static_cast<size_t>((s + 1) & 0x0F)];
    // Centres the swatch on the height of the text line beside it.
    const int swatchTop = y + (kCharHeight - kSwatchHeight) / 2;
    const RECT swatch{x, swatchTop, x + kSwatchWidth, swatchTop + kSwatchHeight};
    FillPatternedBox(swatch, entry.fill, entry.colour, c.Colour(legend.window.background));
    FrameBox(swatch, entry.colour);
    DrawText(x + kSwatchWidth + kChartGap, y, TA_LEFT | TA_TOP, c.Colour(legend.textColour),
             c.SeriesLabel(s));
  }
}

// --- Axes and bars -----------------------------------------------------------------------

void DrawGrid(const Chart& c, const Plot& p) {
  const AxisSettings& axis = c.s.valueAxis;
  if (axis.grid) {
    double ticks[kMaxTicks];
    const int count = Ticks(p.scale, ticks);
    for (int i = 0; i < count; ++i) {
      const int x = p.X(ticks[i]);
      // Ticks on the outermost columns get no grid line, and the lines stop a pixel short of the
      // top and bottom, so that the grid does not run over the data window's border.
      if (x > p.data.left && x < p.data.right - 1)
        StyledLine({x, p.data.top + 1}, {x, p.data.bottom - 2}, c.Colour(axis.axisColour),
                   LineStyleNumber(axis.gridStyle));
    }
  }
  const AxisSettings& across = c.s.categoryAxis;
  if (across.grid) {
    const double band = p.BandHeight(c.v.categoryCount);
    // The lines separate bands, so four categories get three. Rounding i * band afresh, and not
    // adding up a rounded band, keeps the error below one pixel however many categories there are.
    for (int i = 1; i < c.v.categoryCount; ++i) {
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
  const int every =
      count > 1 ? LabelEvery(p.X(ticks[1]) - p.X(ticks[0]), WidestTickLabel(axis, p.scale)) : 1;
  for (int i = 0; i < count; ++i) {
    const int x = p.X(ticks[i]);
    StyledLine({x, y}, {x, y + kTickLength}, colour, 0xFFFF);
    // Each tick keeps its mark; only labels are thinned out. With every at 2, ticks 0, 2 and 4 are
    // labelled.
    if (axis.labelled && i % every == 0) {
      char text[32];
      TickLabel(axis, p.scale, ticks[i], text);
      DrawText(x, y + kTickLength + kChartGap, TA_CENTER | TA_TOP, colour, text);
    }
  }
  // Without labels the title moves up into their row. These offsets mirror the room Draw takes off
  // the bottom of the data window, so a change here needs the same change there.
  const int titleY = y + kTickLength + kChartGap + (axis.labelled ? kCharHeight + kChartGap : 0);
  DrawText((p.data.left + p.data.right) / 2, titleY, TA_CENTER | TA_TOP,
           c.Colour(axis.title.colour), TitleText(axis.title));
}

void DrawCategoryAxis(const Chart& c, const Plot& p, int titleX) {
  const AxisSettings& axis = c.s.categoryAxis;
  const int colour = c.Colour(axis.axisColour);
  StyledLine({p.data.left, p.data.top}, {p.data.left, p.data.bottom - 1}, colour, 0xFFFF);
  const double band = p.BandHeight(c.v.categoryCount);
  for (int i = 0; i < c.v.categoryCount && axis.labelled; ++i) {
    // Half a band down from the band's top: with bands of 20 pixels the labels centre 10, 30 and
    // 50 pixels below the first row inside the window.
    const int middle = p.data.top + 1 + static_cast<int>(std::lround((i + 0.5) * band));
    DrawText(p.data.left - kChartMargin, middle - kCharHeight / 2, TA_RIGHT | TA_TOP, colour,
             c.Category(i));
  }
  const std::string_view title = TitleText(axis.title);
  // Read downward, each character takes a full character height, so the title's length sets its
  // height, which is then centred on the data window.
  const int height = static_cast<int>(title.size()) * kCharHeight;
  DrawTextDownward(titleX, (p.data.top + p.data.bottom - height) / 2, c.Colour(axis.title.colour),
                   title);
}

void DrawSegment(const Chart& c, int category, int series, const RECT& box) {
  const PaletteEntry& entry = c.palette[static_cast<size_t>((series + 1) & 0x0F)];
  // A bar without width, such as that of a value of zero, is not painted but is still traced
  // below, so the trace has a line for each value.
  if (box.right > box.left && box.bottom > box.top) {
    FillPatternedBox(box, entry.fill, entry.colour, c.Colour(c.s.dataWindow.background));
    FrameBox(box, entry.colour);
  }
  // Asking first saves formatting the numbers when the trace is off. The Decimal results are
  // temporaries that live until the call ends, so the views into them stay valid.
  if (trace::Enabled()) {
    trace::Line({"bar", c.Category(category), trace::Decimal(series + 1), trace::Decimal(box.left),
                 trace::Decimal(box.top), trace::Decimal(box.right - box.left),
                 trace::Decimal(box.bottom - box.top), trace::Decimal(entry.colour)});
  }
}

void DrawBars(const Chart& c, const Plot& p) {
  const double band = p.BandHeight(c.v.categoryCount);
  // Bars start at zero where the scale includes it, otherwise at the end nearest to it: 10 on a
  // scale of 10 to 50, -10 on one of -50 to -10.
  const double zero = std::clamp(0.0, p.scale.min, p.scale.max);
  for (int i = 0; i < c.v.categoryCount; ++i) {
    const double bandTop = p.data.top + 1 + i * band;
    if (c.Stacked()) {
      // Positive values run right from zero, negative ones left, each after the one before.
      const int thickness = std::max(1, static_cast<int>(std::lround(band * 0.6)));
      // The stack takes six tenths of the band, centred: a band of 20 gives a thickness of 12 with
      // 4 free above and below.
      const int top = static_cast<int>(std::lround(bandTop + (band - thickness) / 2));
      double right = zero, left = zero;
      for (int s = 0; s < c.v.seriesCount; ++s) {
        const double v = c.v.At(s, i);
        // From zero, the values 3, -2 and 4 give the segments 0 to 3, -2 to 0 and 3 to 7. A
        // negative value swaps the ends so that `from` stays the left one, as the box needs.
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
      // The series share eight tenths of the band, with a tenth free on each side: a band of 30
      // with three series gives bars at 3 to 11, 11 to 19 and 19 to 27.
      const double thickness = band * 0.8 / c.v.seriesCount;
      for (int s = 0; s < c.v.seriesCount; ++s) {
        const double v = c.v.At(s, i);
        // A bar's top is rounded from the same sum as the bottom of the bar before it, so
        // neighbours meet without a gap. Bars thinner than a pixel are stretched to one row below
        // and may then overlap.
        const int top = static_cast<int>(std::lround(bandTop + band * 0.1 + s * thickness));
        const int bottom =
            static_cast<int>(std::lround(bandTop + band * 0.1 + (s + 1) * thickness));
        DrawSegment(
            c, i, s,
            RECT{p.X(std::min(zero, v)), top, p.X(std::max(zero, v)), std::max(bottom, top + 1)});
      }
    }
  }
}

// Works from the outside in: margins and titles take their room off `area`, and the data window is
// sized from what is left. The chart window and titles are painted on the way, so they are already
// on the surface when a bad scale or lack of room ends the drawing.
int Draw(const Chart& c) {
  const ChartSettings& s = c.s;
  gdi::Surface& screen = GraphicsScreen();
  const RECT whole{0, 0, screen.width, screen.height};
  const RECT chartBox = WindowBox(s.chartWindow, whole);
  DrawWindow(c, s.chartWindow, chartBox);

  RECT area{chartBox.left + kChartMargin, chartBox.top + kChartMargin,
            chartBox.right - kChartMargin, chartBox.bottom - kChartMargin};
  area.top += DrawTitle(c, s.mainTitle, area, area.top);
  area.top += DrawTitle(c, s.subTitle, area, area.top);
  area.top += kChartGap;

  bool across = true;
  RECT legendBox{};
  if (s.legend.shown) {
    const LegendLayout legend =
        LayOutLegend(c.seriesLabels, c.v.seriesCount, area.right - area.left, s.legend.place);
    across = legend.across;
    legendBox = PlaceLegend(legend, s.legend.place, area);
  }

  Plot p;
  // The scale must be known before the data window is sized, because the width of the tick labels
  // depends on it.
  if (!ValueScale(s.valueAxis, c.v, c.Stacked(), p.scale))
    return kChartBadScale;
  // Room below the data window for the ticks, their labels and the axis title; on its left for
  // the category labels and the title read downward; on its right for half the last label.
  const AxisSettings& value = s.valueAxis;
  const AxisSettings& category = s.categoryAxis;
  // Taken from `area` before the data window's left edge moves right, so the title stays at the
  // outer side of the category labels.
  const int titleX = area.left + kCharWidth / 2;
  int labels = 0;
  for (int i = 0; i < c.v.categoryCount; ++i) labels = std::max(labels, TextWidth(c.Category(i)));
  RECT data = area;
  data.left += (TitleText(category.title).empty() ? 0 : kCharWidth + kChartMargin) +
               (category.labelled ? labels + kChartMargin : 0);
  data.right -= WidestTickLabel(value, p.scale) / 2;
  data.bottom -= kTickLength + kChartGap + (value.labelled ? kCharHeight + kChartGap : 0) +
                 (TitleText(value.title).empty() ? 0 : kCharHeight);
  p.data = WindowBox(s.dataWindow, data);
  // The least that is drawn into is 16 columns and two rows more than there are categories: five
  // categories need seven rows.
  if (p.data.right - p.data.left < 16 || p.data.bottom - p.data.top < c.v.categoryCount + 2)
    return kChartNoRoom;

  // The window comes first because its fill covers the box. Bars go over the grid, and the axes
  // over the bars, so that the axis lines stay visible where bars touch them.
  DrawWindow(c, s.dataWindow, p.data);
  DrawGrid(c, p);
  DrawBars(c, p);
  DrawValueAxis(c, p);
  DrawCategoryAxis(c, p, titleX);
  if (s.legend.shown)
    DrawLegend(c, legendBox, across);
  return kChartDrawn;
}

}  // namespace

// Call it once graphics mode is on and before setting palette entries or line styles, since it
// resets both; outside graphics mode it leaves them alone.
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
  // DrawBars divides by the series count, so there must be one at least. The upper limit keeps the
  // legend's array of spots, which has kPaletteEntries elements, from overflowing.
  if (values == nullptr || seriesCount < 1 || seriesCount >= kPaletteEntries || categoryCount < 1 ||
      categoryCount > rowLength)
    return kChartBadCounts;
  const Chart chart{settings, CurrentPalette(), categoryLabels,
                    ChartValues{values, seriesCount, categoryCount, rowLength}, seriesLabels};
  const int result = Draw(chart);
  // Presented whatever Draw answered, so after kChartNoRoom or kChartBadScale the screen shows the
  // chart window and titles alone. The refusals above return before this and leave the screen as
  // it was.
  PresentGraphicsScreen();
  return result;
}

}  // namespace platform::chart

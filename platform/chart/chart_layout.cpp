/*
 * Works out a bar chart's scale, tick values and labels, and pixel boxes, using only the arguments
 * it is given and keeping no state between calls. ValueScale takes the range from DataRange and
 * the step from RoundStep; the resulting scale drives Ticks and Plot::X. For the legend,
 * LayOutLegend must run first, because PlaceLegend positions the size it found and cuts that room
 * out of the caller's area. LegendEntrySpots then wraps the entries again from the box's width, so
 * its margins and gaps must stay in step with LayOutLegend.
 */
#include "platform/chart/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/chart/graphics_drawing.h"

namespace platform::chart {

std::string_view LabelAt(const char* const* labels, int i) {
  return labels != nullptr && labels[i] != nullptr ? labels[i] : "";
}

double RoundStep(double rough) {
  // Written as a negation so that NaN also gets the step of 1, before the logarithm is taken.
  if (!(rough > 0))
    return 1;
  // The power of ten brings the mantissa to between 1 and 10: 43.7 gives power 10 and mantissa
  // 4.37, so the step is 50.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  const double mantissa = rough / power;
  return (mantissa <= 1 ? 1 : mantissa <= 2 ? 2 : mantissa <= 5 ? 5 : 10) * power;
}

void DataRange(const ChartValues& v, bool stacked, double& low, double& high) {
  low = 0;
  high = 0;
  for (int category = 0; category < v.categoryCount; ++category) {
    // For values 3, 4 and -2 in one category, stacking reaches 7 and -2, while side by side
    // reaches 4 and -2.
    double positive = 0, negative = 0;
    for (int series = 0; series < v.seriesCount; ++series) {
      const double value = v.At(series, category);
      if (stacked) {
        (value >= 0 ? positive : negative) += value;
      } else {
        positive = std::max(positive, value);
        negative = std::min(negative, value);
      }
    }
    high = std::max(high, positive);
    low = std::min(low, negative);
  }
}

bool ValueScale(const AxisSettings& axis, const ChartValues& v, bool stacked, Scale& scale) {
  // TickLabel divides by the factor, so a zero becomes 1.
  scale.factor = axis.scaleFactor != 0 ? axis.scaleFactor : 1;
  if (!axis.autoScale) {
    scale.min = axis.scaleMin;
    scale.max = axis.scaleMax;
    scale.interval = axis.tickInterval;
    return scale.max > scale.min;
  }
  double low = 0, high = 0;
  DataRange(v, stacked, low, high);
  // Data that is all zero has no span; widening it keeps the step and the division in Plot::X
  // meaningful.
  if (high <= low)
    high = low + 1;
  scale.interval = RoundStep((high - low) / 10);
  // Both ends move outward to whole steps: data from 0 to 437 has step 50 and gets a maximum of
  // 450.
  scale.min = std::floor(low / scale.interval) * scale.interval;
  scale.max = std::ceil(high / scale.interval) * scale.interval;
  return true;
}

int Ticks(const Scale& scale, double (&ticks)[kMaxTicks]) {
  if (!(scale.interval > 0))
    return 0;
  int count = 0;
  // A millionth of a step of slack keeps the last tick when rounding puts it just above the
  // maximum.
  const double end = scale.max + scale.interval * 1e-6;
  // Each tick is computed from the minimum, not from the tick before, so rounding errors do not
  // add up.
  for (double t = scale.min; t <= end && count < kMaxTicks; t = scale.min + count * scale.interval)
    ticks[count++] = t;
  return count;
}

void TickLabel(const AxisSettings& axis, const Scale& scale, double value, char (&text)[32]) {
  const int decimals = std::clamp<int>(axis.tickDecimals, 0, 9);
  // The comparison with 0 below also catches negative zero, which would otherwise print with a
  // minus sign.
  const double shown = value / scale.factor;
  std::snprintf(text, sizeof text, axis.tickFormat == kExponentialFormat ? "%.*e" : "%.*f",
                decimals, shown == 0 ? 0.0 : shown);
}

int WidestTickLabel(const AxisSettings& axis, const Scale& scale) {
  double ticks[kMaxTicks];
  const int count = Ticks(scale, ticks);
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    char text[32];
    TickLabel(axis, scale, ticks[i], text);
    widest = std::max(widest, TextWidth(text));
  }
  return widest;
}

int LabelEvery(int spacing, int widest) {
  spacing = std::max(1, spacing);
  // Division rounding up: labels 40 wide on ticks 30 apart need 48 pixels, so every second tick is
  // labelled.
  return std::max(1, (widest + kCharWidth + spacing - 1) / spacing);
}

RECT WindowBox(const WindowSettings& w, const RECT& fallback) {
  if (w.x1 == 0 && w.y1 == 0 && w.x2 == 0 && w.y2 == 0)
    return fallback;
  // The settings include their far corner and a RECT does not, hence the 1: corners 0 and 639 give
  // a right edge of 640.
  return RECT{std::min(w.x1, w.x2), std::min(w.y1, w.y2), std::max(w.x1, w.x2) + 1,
              std::max(w.y1, w.y2) + 1};
}

int LegendEntryWidth(std::string_view label) {
  return kSwatchWidth + kChartGap + TextWidth(label);
}

LegendLayout LayOutLegend(const char* const* labels, int count, int room, int place) {
  LegendLayout layout;
  layout.across = place == kLegendBottom || place == kLegendTop;
  int rowWidth = 0;
  int widest = 0;
  layout.rows = 1;
  for (int s = 0; s < count; ++s) {
    const int w = LegendEntryWidth(LabelAt(labels, s));
    widest = std::max(widest, w);
    if (!layout.across) {
      layout.rows = count;
      continue;
    }
    // A row width of 0 means an empty row, which takes its first entry even if that is wider than
    // the room.
    const int needed = rowWidth == 0 ? w : rowWidth + 2 * kChartMargin + w;
    if (rowWidth != 0 && needed > room - 2 * kChartMargin) {
      ++layout.rows;
      layout.width = std::max(layout.width, rowWidth);
      rowWidth = w;
    } else {
      rowWidth = needed;
    }
  }
  layout.width =
      std::max(layout.across ? std::max(layout.width, rowWidth) : widest, 0) + 2 * kChartMargin;
  layout.height = layout.rows * kCharHeight + (layout.rows - 1) * kChartGap + 2 * kChartGap;
  return layout;
}

// Changes `area`, so call it once per legend and place the remaining parts in what is left.
RECT PlaceLegend(const LegendLayout& layout, int place, RECT& area) {
  RECT box{};
  if (layout.across) {
    box.left = (area.left + area.right - layout.width) / 2;
    box.right = box.left + layout.width;
    if (place == kLegendBottom) {
      box.bottom = area.bottom;
      box.top = box.bottom - layout.height;
      area.bottom = box.top - kChartMargin;
    } else {
      box.top = area.top;
      box.bottom = box.top + layout.height;
      area.top = box.bottom + kChartMargin;
    }
  } else {
    box.top = (area.top + area.bottom - layout.height) / 2;
    box.bottom = box.top + layout.height;
    if (place == kLegendLeft) {
      box.left = area.left;
      box.right = box.left + layout.width;
      area.left = box.right + kChartMargin;
    } else {
      box.right = area.right;
      box.left = box.right - layout.width;
      area.right = box.left - kChartMargin;
    }
  }
  return box;
}

void LegendEntrySpots(const char* const* labels, int count, const RECT& box, bool across,
                      POINT* spots) {
  int x = box.left + kChartMargin;
  int y = box.top + kChartGap;
  for (int s = 0; s < count; ++s) {
    const int w = LegendEntryWidth(LabelAt(labels, s));
    if (across && x != box.left + kChartMargin && x + w > box.right - kChartMargin) {
      x = box.left + kChartMargin;
      y += kCharHeight + kChartGap;
    }
    spots[s] = POINT{x, y};
    if (across) {
      x += w + 2 * kChartMargin;
    } else {
      y += kCharHeight + kChartGap;
    }
  }
}

int Plot::X(double value) const {
  const double span = scale.max - scale.min;
  const double fraction = std::clamp((value - scale.min) / span, 0.0, 1.0);
  // The right edge is excluded, so the maximum lands on right - 1. The scale's maximum must be
  // above its minimum.
  return data.left + static_cast<int>(std::lround(fraction * (data.right - 1 - data.left)));
}

double Plot::BandHeight(int count) const {
  // Kept fractional so that the remainder is not lost per band: a height of 200 over 7 categories
  // gives 198 / 7, about 28.3.
  return static_cast<double>(data.bottom - data.top - 2) / count;
}

}  // namespace platform::chart

#include "dosedition/usage_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dosedition/command_line.h"
#include "dosedition/run_end.h"
#include "dosedition/survey.h"
#include "platform/chart/chart.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "survey/report_format.h"

namespace ova {
namespace {

namespace chart = platform::chart;

constexpr int kRowLength = 27;   // entries per series row of the values table
constexpr int kLabelBytes = 35;  // a series label: up to 34 characters
constexpr int kTitleBufferBytes = 80;
constexpr char kSubtitleCredit[] = "space used and free, drive by drive";

// Everything the chart is drawn from, in fixed buffers.
struct UsageChart {
  char categoryLabels[26][3] = {};  // "C:"
  const char* categories[26] = {};
  float values[3 * kRowLength] = {};  // used, free and packed megabytes, one row each
  uint16_t anyPacked = 0;
  float barMaximum = 0.0f;
  int charted = 0;
  int firstLetter = 0;
  int lastLetter = 0;
  char seriesLabels[3][kLabelBytes] = {};
  const char* series[3] = {};
  char mainTitle[kTitleBufferBytes] = {};
  char subTitle[kTitleBufferBytes] = {};
};

float Megabytes(uint64_t bytes) {
  return static_cast<float>(static_cast<double>(bytes) / kBytesPerMegabyte);
}

float& Used(UsageChart& c, int n) {
  return c.values[n];
}
float& Free(UsageChart& c, int n) {
  return c.values[kRowLength + n];
}
float& Packed(UsageChart& c, int n) {
  return c.values[2 * kRowLength + n];
}

// Step 1: one bar for every drive with a usable total, in letter order.
void CollectDrives(const SurveyArrays& survey, UsageChart& c) {
  for (int d = 1; d <= 26; ++d) {
    if (survey.TotalBytes[d] == 0)
      continue;
    // A drive that answers more free bytes than its usable total (volume files larger than the
    // space they left) has nothing used, rather than a used figure wrapped to a huge one.
    const uint64_t usedBytes =
        survey.TotalBytes[d] > survey.FreeBytes[d] ? survey.TotalBytes[d] - survey.FreeBytes[d] : 0;
    const int n = c.charted;
    std::snprintf(c.categoryLabels[n], sizeof c.categoryLabels[n], "%c:", d + 64);
    c.categories[n] = c.categoryLabels[n];
    Used(c, n) = Megabytes(usedBytes);
    Free(c, n) = Megabytes(survey.FreeBytes[d]);
    Packed(c, n) = Megabytes(survey.PackedBytes[d]);
    if (Packed(c, n) > 0.0f)
      c.anyPacked = 1;
    const float sum = Used(c, n) + Free(c, n) + Packed(c, n);
    if (sum > c.barMaximum)
      c.barMaximum = sum;
    if (c.charted == 0)
      c.firstLetter = d + 64;
    c.lastLetter = d + 64;
    ++c.charted;
  }
}

// Step 3: the legend names the figures of a single drive, or the kinds of space of several.
void NameSeries(const UsageChart& chart, uint16_t packKind, char (&labels)[3][kLabelBytes]) {
  if (chart.charted == 1) {
    std::snprintf(labels[0], kLabelBytes, "%.1f MB Used", static_cast<double>(chart.values[0]));
    std::snprintf(labels[1], kLabelBytes, "%.1f MB Free",
                  static_cast<double>(chart.values[kRowLength]));
    const double packed = chart.values[2 * kRowLength];
    if (packKind == kStackerFiles)
      std::snprintf(labels[2], kLabelBytes, "%.1f MB Stacked", packed);
    else if (packKind == kDoubleSpaceFiles)
      std::snprintf(labels[2], kLabelBytes, "%.1f MB Doubled", packed);
    return;
  }
  std::snprintf(labels[0], kLabelBytes, "Used Space");
  std::snprintf(labels[1], kLabelBytes, "Free Space");
  if (packKind == kStackerFiles)
    std::snprintf(labels[2], kLabelBytes, "Stacked Space");
  else if (packKind == kDoubleSpaceFiles)
    std::snprintf(labels[2], kLabelBytes, "Doubled Space");
}

// The texts are made to fit the field; a longer one would be cut there.
void SetTitle(chart::TitleSettings& title, const char* text, int colour) {
  const size_t length = std::min(std::strlen(text), sizeof title.text - 1);
  std::memcpy(title.text, text, length);
  title.text[length] = '\0';
  title.colour = static_cast<int16_t>(colour);
}

// Step 9: what the chart changes from the library's defaults.
void AdjustSettings(const UsageChart& c, float scaleMaximum, chart::ChartSettings& s) {
  SetTitle(s.mainTitle, c.mainTitle, 4);
  SetTitle(s.subTitle, c.subTitle, 7);
  s.chartWindow.border = false;
  s.dataWindow.borderColour = 7;
  s.legend.place = chart::kLegendBottom;
  s.legend.textColour = 4;
  s.legend.window.borderColour = 7;

  chart::AxisSettings& value = s.valueAxis;
  SetTitle(value.title, "Mega Bytes", 4);
  value.axisColour = 7;
  value.grid = true;
  value.gridStyle = 2;
  value.autoScale = false;
  value.scaleMin = 0.0f;
  value.scaleMax = scaleMaximum;
  value.scaleFactor = 1.0f;
  value.tickInterval = scaleMaximum / 10.0f;
  value.tickFormat = chart::kDecimalFormat;
  value.tickDecimals = 0;

  SetTitle(s.categoryAxis.title, "Drives", 4);
  s.categoryAxis.axisColour = 7;
}

// Step 10: the series in light cyan, light green and light red, hatched; the texts in white
// and the frame in light grey.
void AdjustPalette() {
  struct Entry {
    uint16_t colour;
    bool hatched;
    uint8_t fill[8];
  };
  static constexpr Entry kEntries[7] = {
      {11, true, {0x99, 0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC}},
      {10, true, {0x99, 0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33}},
      {12, true, {0x99, 0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC}},
      {15, false, {}},
      {9, false, {}},
      {14, false, {}},
      {7, false, {}},
  };
  chart::Palette palette;
  chart::GetPalette(palette);
  for (int e = 1; e <= 7; ++e) {
    const Entry& entry = kEntries[e - 1];
    palette[e].colour = entry.colour;
    if (entry.hatched)
      std::memcpy(palette[e].fill, entry.fill, sizeof entry.fill);
  }
  chart::SetPalette(palette);
}

}  // namespace

void DrawUsageChart(const SurveyArrays& survey) {
  static UsageChart c;
  c = UsageChart{};
  CollectDrives(survey, c);
  if (c.charted == 0) {
    // Still in text mode: the carriage return writes over "getting drive information...".
    platform::ConsolePrint(platform::ConsoleStream::kOutput, "\rERROR: Drive not found!    \n");
    EndRun(1);
  }
  NameSeries(c, survey.PackKind, c.seriesLabels);
  for (int i = 0; i < 3; ++i) c.series[i] = c.seriesLabels[i];

  // No graphics mode: the text screen stays as it is, without a word.
  if (chart::SetVideoMode(chart::kHighestResolution) == 0)
    EndRun(1);
  chart::InitChart();
  chart::ChartSettings settings;
  chart::DefaultChart(settings, chart::kBarChart, chart::kStacked);

  if (c.charted == 1)
    std::snprintf(c.mainTitle, sizeof c.mainTitle, "Drive Usage For Drive %c:", c.firstLetter);
  else
    std::snprintf(c.mainTitle, sizeof c.mainTitle,
                  "Drive Usage For Drives %c: - %c:", c.firstLetter, c.lastLetter);
  std::snprintf(c.subTitle, sizeof c.subTitle, "Ovametric   v%4.2f   %s", ProgramVersion,
                kSubtitleCredit);

  // The scale ends at the smallest multiple of 50 megabytes that holds the longest bar, with
  // ten ticks.
  const float scaleMaximum = std::ceil(c.barMaximum / 50.0f) * 50.0f;
  AdjustSettings(c, scaleMaximum, settings);
  AdjustPalette();

  chart::DrawMultiSeriesChart(settings, c.categories, c.values, c.anyPacked ? 3 : 2, c.charted,
                              kRowLength, c.series);
  dos::ReadKeyNoEcho();
  ResetChartDisplay();
}

void ResetChartDisplay() {
  chart::ResetPalette();
  chart::ResetLineStyles();
  chart::SetVideoMode(chart::kDefaultMode);
}

}  // namespace ova

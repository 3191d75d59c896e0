// The /G chart of the survey: one stacked bar of used, free and compressed-volume megabytes per
// measured drive.
#pragma once

namespace ova {

struct SurveyArrays;

// Ends the run with exit code 1 when no drive was measured or no graphics mode can be set;
// otherwise returns after a key, the display back in its default mode.
void DrawUsageChart(const SurveyArrays& survey);
// Puts the chart library's palette, its line styles and the default video mode back.
void ResetChartDisplay();

}  // namespace ova

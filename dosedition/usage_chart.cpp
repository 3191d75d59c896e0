#include "dosedition/usage_chart.h"

#include "dosedition/run_end.h"
#include "dosedition/survey.h"
#include "platform/dos/console.h"

namespace ova {

void DrawUsageChart(const SurveyArrays& survey) {
  int charted = 0;
  for (int d = 1; d <= 26; ++d) {
    if (survey.TotalBytes[d] > 0)
      ++charted;
  }
  if (charted == 0) {
    // Still in text mode: the carriage return writes over "getting drive information...".
    platform::ConsolePrint(platform::ConsoleStream::kOutput, "\rERROR: Drive not found!    \n");
    EndRun(1);
  }
  // FIXME: the presentation-chart library is not there yet, so no graphics mode can be set; the
  // run ends as it does on an adapter without one, with no message and the text screen as it is.
  EndRun(1);
}

void ResetChartDisplay() {
  // Nothing to reset while the display never leaves text mode.
}

}  // namespace ova

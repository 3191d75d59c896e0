// The warning limits compared with the figures that the last scan wrote into the report lines.
#pragma once

// Recomputes UnderFreeLimit, UnderPercentLimit and their any-flags in entry 0: a shown drive is
// under a limit when the figure of its report line, to one decimal, is at most the limit.
void EvaluateThresholds();

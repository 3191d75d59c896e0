// ovametric's output for programs and monitoring systems, beside the two editions: the drives
// of the selected PC as JSON (--json), as a monitoring plugin's status line and exit code
// (--check) and as OpenMetrics text (--openmetrics), from one survey with KOVA.INI's limits.
#pragma once

#include <string>
#include <vector>

#include "winapp/drive_facts.h"

std::string DrivesJson(const std::vector<DriveFacts>& drives);

// Monitoring-plugin exit codes.
inline constexpr int kCheckOk = 0;
inline constexpr int kCheckWarning = 1;
inline constexpr int kCheckCritical = 2;
inline constexpr int kCheckUnknown = 3;
struct CheckOutcome {
  int exitCode = kCheckUnknown;
  std::string text;  // the status line, "|" and the performance data, and a line end
};
// Hidden drives are left out: what the window does not show does not alarm.
CheckOutcome DrivesCheck(const std::vector<DriveFacts>& drives);

// Hidden drives are left out, as for the check.
std::string DrivesOpenMetrics(const std::vector<DriveFacts>& drives);

// Runs one of the options above for ovametric's command line; -1 when the first argument is none
// of them, so that the caller goes on as before.
int RunMachineOutput(int argc, char** argv);

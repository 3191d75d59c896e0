/*
 * Condenses the surveyed drives into a monitoring plugin's status line, performance data and exit
 * code. Each drive that is not hidden adds its troubles to a critical or a warning list and its
 * figures to the performance text. The two lists alone then decide the outcome: a crossed limit is
 * critical and outranks an offline drive, which is a warning.
 */
#include <string>

#include "survey/report_format.h"
#include "winapp/machine_output.h"

namespace {

constexpr uint64_t kMegabyteBytes = static_cast<uint64_t>(kBytesPerMegabyte);

std::string DriveName(const DriveFacts& d) {
  return std::string(1, d.letter) + ":";
}

// What crossed, in the words of the status line.
void AddProblems(const DriveFacts& d, std::string& critical, std::string& warning) {
  const auto add = [](std::string& list, const std::string& text) {
    list += (list.empty() ? "" : ", ") + text;
  };
  if (d.offline) {
    add(warning, DriveName(d) + " offline");
    return;
  }
  // The two limits are tested separately, so a drive below both is listed twice, once in megabytes
  // and once in percent.
  if (d.underFree)
    add(critical, DriveName(d) + " " + d.freeMegabytes + " MB free (limit " +
                      std::to_string(d.freeLimit) + " MB)");
  if (d.underPercent)
    add(critical, DriveName(d) + " " + d.percentFree + " % free (limit " +
                      std::to_string(d.percentLimit) + " %)");
}

// 'label'=value[unit];warn;crit;min;max. Free space is critical below the limit, which the
// plugin ranges write "LIMIT:".
std::string PerformanceData(const DriveFacts& d) {
  const std::string name = DriveName(d);
  if (d.offline)
    return "'" + name + "'=U";
  // The limit is widened to 64 bits before multiplying: 5000 MB is about 5 billion bytes, more
  // than 32 bits hold.
  const std::string freeCritical =
      d.freeLimit > 0 ? std::to_string(static_cast<uint64_t>(d.freeLimit) * kMegabyteBytes) + ":"
                      : "";
  const std::string percentCritical =
      d.percentLimit > 0 ? std::to_string(d.percentLimit) + ":" : "";
  // The warning field stays empty, hence the double semicolon. With 27.6 percent free and a limit
  // of 10, the second item for C: reads 'C:%'=27.6%;;10:;0;100.
  return "'" + name + "'=" + std::to_string(d.freeBytes) + "B;;" + freeCritical + ";0;" +
         std::to_string(d.totalBytes) + " '" + name +
         "%'=" + (d.percentFree.empty() ? "U" : d.percentFree) + "%;;" + percentCritical + ";0;100";
}

}  // namespace

CheckOutcome DrivesCheck(const std::vector<DriveFacts>& drives) {
  std::string critical, warning, performance;
  int shown = 0;
  for (const DriveFacts& d : drives) {
    if (d.hidden)
      continue;
    // Offline drives count too, but the number is printed only when both lists are empty.
    ++shown;
    AddProblems(d, critical, warning);
    performance += (performance.empty() ? "" : " ") + PerformanceData(d);
  }
  CheckOutcome outcome;
  std::string status;
  if (!critical.empty()) {
    outcome.exitCode = kCheckCritical;
    status = "CRITICAL - " + critical + (warning.empty() ? "" : ", " + warning);
  } else if (!warning.empty()) {
    outcome.exitCode = kCheckWarning;
    status = "WARNING - " + warning;
  } else {
    outcome.exitCode = kCheckOk;
    status = "OK - " + std::to_string(shown) + (shown == 1 ? " drive" : " drives");
  }
  outcome.text = "OVAMETRIC " + status + (performance.empty() ? "" : " | " + performance) + "\n";
  return outcome;
}

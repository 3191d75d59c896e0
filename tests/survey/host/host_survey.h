// What tests of the survey on the host bridge's real mounts share beside mount_report.h: one
// survey as the window's timer makes it, and the window edition's report row of a drive.
#pragma once

#include <string>

namespace hosttest {

// The row of the Windows edition's report about the drive with `letter`; empty when none.
std::string ReportRow(char letter);

// One survey as the window's refresh timer makes it: what was present becomes what was present
// before, then the drives are scanned. Answers the milliseconds it took.
long long SurveyTickMs();

}  // namespace hosttest

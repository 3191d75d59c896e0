// The text report: header, rules, one line per drive as the survey reaches it, and the Total
// line, on standard output in code page 437.
#pragma once

#include <cstdint>

namespace ova {

// Single-precision sums of the drives that got a drive line (also kept in graph mode).
struct ReportSums {
  float TotalSum = 0.0f;
  float FreeSum = 0.0f;
};

extern ReportSums Sums;

void PrintRule();        // 56 bytes C4h and a line end
void PrintDoubleRule();  // 56 bytes CDh and a line end
void PrintHeader();
void PrintDriveLine(char symbol, int d, const char* label, uint64_t totalBytes, uint64_t freeBytes);
void PrintOfflineLine(char symbol, int d);
// Adds a measured drive to the sums, each stored back in single precision.
void AddToSums(uint64_t totalBytes, uint64_t freeBytes);
// What follows the last drive: the Total line (unless one drive was asked for) and the double
// rule.
void PrintReportEnd();

}  // namespace ova

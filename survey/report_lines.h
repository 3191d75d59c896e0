// Formatting of the header, drive and Total lines into report rows.
#pragma once

#include <cstdint>

#include "survey/report_format.h"

using ReportRow = char[kReportRowBytes];

void WriteHeaderLine(ReportRow& row);
// `label` is at most 11 characters; shorter ones are padded with blanks.
void WriteDriveLine(ReportRow& row, char symbol, char letter, const char* label,
                    uint64_t totalBytes, uint64_t freeBytes);
// From the single-precision sums of the shown drives; a total sum of exactly 0 (no drive line)
// counts as 1.0, so the line shows 0.0 MB, 0.0 MB and 0.0%.
void WriteTotalLine(ReportRow& row, float totalSum, float freeSum);

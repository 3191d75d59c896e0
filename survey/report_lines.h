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

// Reading a drive line back. The free and percent figures are the numbers behind the first and
// the second " MB" after the start of the total field: in a line whose figures fit their fields
// they stand in columns 34 to 40 and 48 to 52, and a wider figure that pushed the rest of the
// line to the right is still read whole. A line without them reads as 0.
double LineFreeMegabytes(const char* line);
double LinePercentFree(const char* line);
// The column just behind the free figure: 41 (kFreeFieldEnd) when every figure fits its field.
// Comparing lines up to here compares symbol, letter, label, total and free.
int LineFreeFigureEnd(const char* line);

// The columns of the three figures of a drive or Total line, each from the start of its field
// (leading blanks included) to just behind its unit: total and free with " MB", percent with
// "%". In a line whose figures fit their fields they are 20 to 30, 34 to 44 and 48 to 54; a
// wider figure moves the fields behind it to the right, and the spans follow. A span that
// cannot be found is empty (begin equals end).
struct FigureSpan {
  int begin = 0;
  int end = 0;
};
struct LineFigures {
  FigureSpan total;
  FigureSpan free;
  FigureSpan percent;
};
LineFigures LineFigureSpans(const char* line);

// The figure of `span` as printed, without the blanks before it and its unit ("512.0", "4.2"),
// into `out` of `size` bytes; empty when the span is.
void FigureText(const char* line, FigureSpan span, char* out, int size);

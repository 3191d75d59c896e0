#include "survey/report_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void WriteHeaderLine(ReportRow& row) {
  std::snprintf(row, sizeof row, kHeaderFormat);
}

void WriteDriveLine(ReportRow& row, char symbol, char letter, const char* label,
                    uint64_t totalBytes, uint64_t freeBytes) {
  std::snprintf(row, sizeof row, kDriveLineFormat, symbol, letter, label,
                ShownMegabytes(totalBytes), ShownMegabytes(freeBytes),
                ShownPercentFree(freeBytes, totalBytes));
}

void WriteTotalLine(ReportRow& row, float totalSum, float freeSum) {
  // With nothing usable the percentage is 0.0, as on every drive line of such drives.
  const double percent = ShownPercentFree(double{freeSum}, double{totalSum});
  if (totalSum == 0.0f)
    totalSum = 1.0f;
  std::snprintf(row, sizeof row, kTotalLineFormat, ShownMegabytesOf(totalSum),
                ShownMegabytesOf(freeSum), percent);
}

namespace {

// Where the `unit`-th " MB" after the start of the total field ends, or nullptr. The search
// starts there so that a label cannot hold the unit.
const char* BehindUnit(const char* line, int unit) {
  if (std::strlen(line) < static_cast<size_t>(kTotalFieldColumn))
    return nullptr;
  const char* at = line + kTotalFieldColumn;
  for (int i = 0; i < unit; ++i) {
    at = std::strstr(at, " MB");
    if (at == nullptr)
      return nullptr;
    at += 3;
  }
  return at;
}

double FigureBehindUnit(const char* line, int unit) {
  const char* at = BehindUnit(line, unit);
  return at == nullptr ? 0.0 : std::strtod(at, nullptr);
}

}  // namespace

double LineFreeMegabytes(const char* line) {
  return FigureBehindUnit(line, 1);
}

double LinePercentFree(const char* line) {
  return FigureBehindUnit(line, 2);
}

int LineFreeFigureEnd(const char* line) {
  const char* at = BehindUnit(line, 2);
  if (at == nullptr)
    return kFreeFieldEnd;
  return static_cast<int>(at - line) - 3;
}

LineFigures LineFigureSpans(const char* line) {
  LineFigures figures;
  const int length = static_cast<int>(std::strlen(line));
  // Each figure's field starts this many columns behind the previous field's end: the blanks
  // that the line's format puts between them (the total field is "%7.1f MB").
  constexpr int kGap = kFreeFieldColumn - (kTotalFieldColumn + 7 + 3);
  auto span = [&](int begin, const char* unit) {
    FigureSpan s;
    if (begin >= length)
      return FigureSpan{length, length};
    const char* at = std::strstr(line + begin, unit);
    s.begin = begin;
    s.end =
        at == nullptr ? begin : static_cast<int>(at - line) + static_cast<int>(std::strlen(unit));
    return s;
  };
  figures.total = span(kTotalFieldColumn, " MB");
  figures.free = span(figures.total.end + kGap, " MB");
  figures.percent = span(figures.free.end + kGap, "%");
  return figures;
}

void FigureText(const char* line, FigureSpan span, char* out, int size) {
  int begin = span.begin;
  while (begin < span.end && line[begin] == ' ') ++begin;
  int end = begin;
  while (end < span.end && line[end] != ' ' && line[end] != '%') ++end;
  const int length = std::min(end - begin, size - 1);
  std::memcpy(out, line + begin, static_cast<size_t>(std::max(length, 0)));
  out[std::max(length, 0)] = '\0';
}

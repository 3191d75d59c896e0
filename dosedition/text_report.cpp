#include "dosedition/text_report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dosedition/options.h"
#include "platform/console/console.h"
#include "survey/report_format.h"

namespace ova {

ReportSums Sums;

namespace {

using platform::ConsoleStream;

constexpr int kRuleWidth = 56;

void PrintRuleOf(char byte) {
  char rule[kRuleWidth + 1];
  std::memset(rule, byte, kRuleWidth);
  rule[kRuleWidth] = '\n';
  platform::ConsoleWrite(ConsoleStream::kOutput, rule, sizeof rule);
}

// One line of the shared layout and its line end. The room is ample: a drive line is 54
// characters, and even figures of many terabytes only push the rest of the line to the right.
__attribute__((format(printf, 1, 2))) void PrintLine(const char* format, ...) {
  char line[160];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line, sizeof line - 1, format, arguments);
  va_end(arguments);
  if (length < 0)
    return;
  size_t used =
      static_cast<size_t>(length) < sizeof line - 1 ? static_cast<size_t>(length) : sizeof line - 2;
  line[used++] = '\n';
  platform::ConsoleWrite(ConsoleStream::kOutput, line, used);
}

double Megabytes(double bytes) {
  return bytes / kBytesPerMegabyte;
}

}  // namespace

void PrintRule() {
  PrintRuleOf('\xC4');
}

void PrintDoubleRule() {
  PrintRuleOf('\xCD');
}

void PrintHeader() {
  PrintLine(kHeaderFormat);
}

// A drive whose volume files take all of its DOS size has a usable total of 0. Its percentage
// free is shown as 0.0: there is no usable space of which any part could be free, and the
// quotient would be a division by zero. Its megabytes are shown as they are. A percentage never
// passes 100.0 (ShownPercentFree).
void PrintDriveLine(char symbol, int d, const char* label, uint64_t totalBytes,
                    uint64_t freeBytes) {
  const double total = static_cast<double>(totalBytes);
  const double free = static_cast<double>(freeBytes);
  const double percent = ShownPercentFree(free, total);
  PrintLine(kDriveLineFormat, symbol, static_cast<char>(d + 64), label, Megabytes(total),
            Megabytes(free), percent);
}

void PrintOfflineLine(char symbol, int d) {
  PrintLine("%c %c: OFFLINE", symbol, static_cast<char>(d + 64));
}

void AddToSums(uint64_t totalBytes, uint64_t freeBytes) {
  // The addition is exact in double for every sum a float can hold next to a 32-bit count; the
  // sum is then rounded to single precision, as the stored float of the DOS edition was.
  Sums.TotalSum = static_cast<float>(double{Sums.TotalSum} + static_cast<double>(totalBytes));
  Sums.FreeSum = static_cast<float>(double{Sums.FreeSum} + static_cast<double>(freeBytes));
}

void PrintReportEnd() {
  // Nothing usable on any drive: 0.0%, as each of their lines shows, rather than the free sum
  // over the 1.0 that stands in for a total of 0.
  const double percent = ShownPercentFree(double{Sums.FreeSum}, double{Sums.TotalSum});
  if (Sums.TotalSum == 0.0f)
    Sums.TotalSum = 1.0f;
  if (Options.GraphMode)
    return;
  if (!Options.SingleDrive) {
    PrintRule();
    PrintLine(kTotalLineFormat, Megabytes(Sums.TotalSum), Megabytes(Sums.FreeSum), percent);
  }
  PrintDoubleRule();
}

}  // namespace ova

// The report line layout shared by the window, the printed page and the command-line edition.
#pragma once

#include <cstdint>

// "%%Free" prints as "%Free": 55 characters ending in a blank.
inline constexpr const char kHeaderFormat[] =
    "  Drive               Total          Free        %%Free ";
// Symbol, letter, label, total MB, free MB, percent free: 54 characters.
inline constexpr const char kDriveLineFormat[] = "%c %c: %-11s    %7.1f MB    %7.1f MB    %5.1f%%";
// Total MB, free MB, percent free; the numbers stand in the columns of a drive line.
inline constexpr const char kTotalLineFormat[] =
    "  Total:            %7.1f MB    %7.1f MB    %5.1f%%";

// Columns (from 0) that consumers of the lines rely on.
inline constexpr int kHeaderDriveColumn = 2;
inline constexpr int kHeaderTotalColumn = 22;
inline constexpr int kHeaderFreeColumn = 37;
inline constexpr int kHeaderPercentColumn = 49;
inline constexpr int kTotalFieldColumn = 20;  // "%7.1f" total megabytes, to column 26
inline constexpr int kFreeFieldColumn = 34;   // "%7.1f" free megabytes, to column 40
inline constexpr int kFreeFieldEnd = 41;
inline constexpr int kPercentFieldColumn = 48;  // "%5.1f" percent free, to column 52
inline constexpr int kPercentFieldEnd = 53;
inline constexpr int kCompareColumns = 42;   // symbol to free megabytes
inline constexpr int kDriveLineLength = 54;  // while every figure fits its field

// The report has 27 rows: the header, up to 24 drive lines, the empty end row and the Total line.
inline constexpr int kReportRows = 27;
// Bytes of one report row. A figure wider than its field pushes the rest of its line to the
// right. With 32-bit byte counts a line never passed 56 characters, but 64-bit counts give up to
// 16 characters for a megabyte figure (18014399365120.0 for 2^64 bytes); the longest lines then
// have 72 (drive) and 74 (Total) characters. The row keeps room for those and a terminating zero.
inline constexpr int kReportRowBytes = 96;

// A megabyte is 1,024,000 bytes.
inline constexpr double kBytesPerMegabyte = 1024000.0;
// The single-precision value nearest to 1 / 1,024,000.
inline constexpr float MegabyteFactor = 9.765625e-07f;

// The figures of the lines, with the precision that fixes their last decimal. The arithmetic is
// that of a floating-point unit with a wide register: the byte count is rounded to single
// precision once, and the product with the single-precision factor, exact in double precision,
// is what gets printed. ShownMegabytesOf takes a count already in single precision, such as a
// sum of the Total line.
inline double ShownMegabytesOf(float bytes) {
  return static_cast<double>(bytes) * static_cast<double>(MegabyteFactor);
}
inline double ShownMegabytes(uint64_t bytes) {
  return ShownMegabytesOf(static_cast<float>(bytes));
}

// Percent free: the quotient of the free and the usable bytes, times 100. Nothing usable (volume
// files take all of the drive) shows 0.0 rather than dividing by zero; more free than usable
// bytes (DOS counts the free space of the whole drive, volume files included, and a sparse
// volume file takes less than its size) shows 100.0: no more than all of it can be free.
inline double ShownPercentFree(double freeBytes, double totalBytes) {
  if (totalBytes == 0.0)
    return 0.0;
  if (freeBytes >= totalBytes)
    return 100.0;
  return freeBytes / totalBytes * 100.0;
}
inline double ShownPercentFree(uint64_t freeBytes, uint64_t totalBytes) {
  return ShownPercentFree(static_cast<double>(freeBytes), static_cast<double>(totalBytes));
}

// Adds a drive's byte count to a single-precision sum of the Total line: the addition is exact
// (the sum and a 32-bit count both fit in double precision) and the result is rounded to single
// precision once, when it is stored back.
inline float AddToSum(float sum, uint64_t bytes) {
  return static_cast<float>(static_cast<double>(sum) + static_cast<double>(bytes));
}

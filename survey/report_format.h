// The report line layout shared by the window, the printed page and the command-line edition.
#pragma once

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
inline constexpr int kFreeFieldColumn = 34;  // "%7.1f" free megabytes, to column 40
inline constexpr int kFreeFieldEnd = 41;
inline constexpr int kPercentFieldColumn = 48;  // "%5.1f" percent free, to column 52
inline constexpr int kPercentFieldEnd = 53;
inline constexpr int kCompareColumns = 42;  // symbol to free megabytes

// A megabyte is 1,024,000 bytes.
inline constexpr double kBytesPerMegabyte = 1024000.0;
// The single-precision value nearest to 1 / 1,024,000.
inline constexpr float MegabyteFactor = 9.765625e-07f;

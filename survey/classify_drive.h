// Whether a drive letter exists and which type symbol it gets, from DOS, the CD-ROM extension
// and Windows.
#pragma once

#include <cstdint>

// Type symbols. The scan adds kSymbolPacked for a local disk holding compressed-volume files;
// kSymbolJoined comes only from the command-line edition.
inline constexpr uint16_t kSymbolLocal = ' ';
inline constexpr uint16_t kSymbolRemovable = '-';
inline constexpr uint16_t kSymbolNetwork = '#';
inline constexpr uint16_t kSymbolDriver = '*';
inline constexpr uint16_t kSymbolSubst = '=';
inline constexpr uint16_t kSymbolRam = '^';
inline constexpr uint16_t kSymbolCdrom = '>';
inline constexpr uint16_t kSymbolPacked = '!';
inline constexpr uint16_t kSymbolJoined = '+';

// d: 1 = A: to 26 = Z:. Returns 0 when the drive does not exist (A: and B: always), else its
// type symbol.
uint16_t ClassifyDrive(int d);

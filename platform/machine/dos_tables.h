// DOS's own tables as the DOS edition reads them through far pointers: the list of lists and,
// behind it, the current directory structure (CDS) with one entry for each drive up to the last.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine/pc.h"

namespace platform {

// Where the list of lists lies in the memory that BuildDosTables makes.
inline constexpr FarPointer kListOfListsAddress{0x0070, 0x0026};

// DOS memory from linear address 0 holding both tables. `cdsFlags` is indexed 1 = A: to 26 = Z:
// (0 for a letter with no drive); entries are 88 bytes apart for DOS 4 and later, else 81. Only
// the entries up to `lastDrive` exist: what lies behind them reads as 0, as memory that is no CDS.
std::vector<uint8_t> BuildDosTables(const std::array<uint16_t, 27>& cdsFlags, int dosMajor,
                                    int lastDrive);

}  // namespace platform

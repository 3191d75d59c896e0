// DOS's own tables as the DOS edition reads them through far pointers: the list of lists and,
// behind it, the current directory structure with one entry for each of A: to Z:.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc.h"

namespace platform::host {

inline constexpr FarPointer kHostListOfLists{0x0070, 0x0026};

// DOS memory from linear address 0 holding both tables; `cdsFlags` is indexed 1 = A: to 26 = Z:
// (0 for a letter with no drive). Entries are 88 bytes apart for DOS 4 and later, else 81.
std::vector<uint8_t> BuildDosTables(const std::array<uint16_t, 27>& cdsFlags, int dosMajor);

}  // namespace platform::host

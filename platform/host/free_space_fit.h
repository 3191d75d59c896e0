// The free-space answer of int 21h 36h for byte counts of today's drives. Total and free bytes are
// fitted into bytes per sector, sectors per cluster and two cluster counts, all 32 bits wide, so
// that bytes per sector x sectors per cluster x clusters (a 64-bit product) gives the real byte
// count whenever such a fitting exists, and never more than it.
#pragma once

#include <cstdint>

#include "platform/machine/pc.h"

namespace platform::host {

// `blockSize` is the unit the counts come in (statvfs's fragment size); it is the preferred
// cluster size, as 512-byte sectors when it divides into them.
FreeSpaceAnswer FitFreeSpace(uint64_t blocks, uint64_t availableBlocks, uint64_t blockSize);

}  // namespace platform::host

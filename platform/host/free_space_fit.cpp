#include "platform/host/free_space_fit.h"

#include <algorithm>
#include <numeric>

namespace platform::host {
namespace {

__extension__ typedef unsigned __int128 Wide;
constexpr uint64_t kField = 0xFFFFFFFFu;
constexpr uint64_t kMaxBytes = ~uint64_t{0};

// AX = FFFFh is the free-space call's answer for a drive that does not exist, so no drive may
// answer that many sectors per cluster.
constexpr uint64_t kNoSuchDrive = 0xFFFF;

// Splits a cluster size into bytes per sector and sectors per cluster, 512-byte sectors where
// they fit. False when no split into two 32-bit fields was found.
bool SplitCluster(uint64_t cluster, uint32_t& bytesPerSector, uint32_t& sectorsPerCluster) {
  if (cluster % 512 == 0 && cluster / 512 <= kField && cluster / 512 != kNoSuchDrive) {
    bytesPerSector = 512;
    sectorsPerCluster = static_cast<uint32_t>(cluster / 512);
    return true;
  }
  if (cluster <= kField) {
    bytesPerSector = static_cast<uint32_t>(cluster);
    sectorsPerCluster = 1;
    return true;
  }
  for (uint64_t sectors = 2; sectors <= 0x10000; ++sectors) {
    if (cluster % sectors != 0 || cluster / sectors > kField)
      continue;
    uint64_t bytes = cluster / sectors;
    if (sectors == kNoSuchDrive) {
      // The same two factors the other way round: sectors of 65535 bytes.
      if (bytes == kNoSuchDrive)
        continue;
      std::swap(bytes, sectors);
    }
    bytesPerSector = static_cast<uint32_t>(bytes);
    sectorsPerCluster = static_cast<uint32_t>(sectors);
    return true;
  }
  return false;
}

bool Fill(uint64_t cluster, uint64_t total, uint64_t free, FreeSpaceAnswer& answer) {
  if (cluster == 0 || total / cluster > kField)
    return false;
  uint32_t bytesPerSector = 0;
  uint32_t sectorsPerCluster = 0;
  if (!SplitCluster(cluster, bytesPerSector, sectorsPerCluster))
    return false;
  answer.bytesPerSector = bytesPerSector;
  answer.sectorsPerCluster = sectorsPerCluster;
  answer.totalClusters = static_cast<uint32_t>(total / cluster);
  answer.availableClusters = static_cast<uint32_t>(free / cluster);
  return true;
}

}  // namespace

FreeSpaceAnswer FitFreeSpace(uint64_t blocks, uint64_t availableBlocks, uint64_t blockSize) {
  FreeSpaceAnswer answer;
  if (blockSize == 0 || blocks == 0)
    return answer;
  // Byte counts, held to what 64 bits can carry; free space is never more than the total.
  const uint64_t total = static_cast<uint64_t>(std::min<Wide>(Wide{blocks} * blockSize, kMaxBytes));
  const uint64_t free = std::min(
      total, static_cast<uint64_t>(std::min<Wide>(Wide{availableBlocks} * blockSize, kMaxBytes)));

  // Exact fittings need a cluster size that divides both counts. The block size does; where the
  // counts need bigger clusters, try the block size times powers of two, then the largest common
  // divisor itself.
  const uint64_t common = std::gcd(total, free == 0 ? total : free);
  if (common % blockSize == 0) {
    for (uint64_t cluster = blockSize; cluster != 0 && common % cluster == 0; cluster *= 2) {
      if (Fill(cluster, total, free, answer))
        return answer;
      if (cluster > kMaxBytes / 2)
        break;
    }
  }
  if (Fill(common, total, free, answer))
    return answer;

  // No exact fitting: the smallest cluster of whole blocks that keeps the count in 32 bits,
  // rounding both counts down so that no figure is above the real one.
  const uint64_t blocksPerCluster =
      std::max<uint64_t>(1, (total / blockSize + kField - 1) / kField);
  for (uint64_t factor = blocksPerCluster;; ++factor) {
    const Wide cluster = Wide{blockSize} * factor;
    if (cluster > kMaxBytes)
      break;
    if (Fill(static_cast<uint64_t>(cluster), total, free, answer))
      return answer;
  }
  return FreeSpaceAnswer{};
}

}  // namespace platform::host

// Fitting today's byte counts into the four fields of the DOS free-space answer.
#include "platform/host/free_space_fit.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using platform::FreeSpaceAnswer;
using platform::host::FitFreeSpace;

uint64_t Bytes(const FreeSpaceAnswer& a, uint32_t clusters) {
  return uint64_t{a.bytesPerSector} * a.sectorsPerCluster * clusters;
}

TEST(FreeSpaceFit, ProductsAreTheRealByteCountsWheneverAFittingExists) {
  struct Case {
    const char* what;
    uint64_t blocks, available, blockSize;
  };
  const Case cases[] = {
      {"small tmpfs", 2560, 2000, 4096},
      {"all free", 1000, 1000, 4096},
      {"full", 1000, 0, 4096},
      {"512-byte blocks", 409600, 100, 512},
      {"1 KiB blocks", 12345, 678, 1024},
      {"2 TB disk", 488378646, 300000001, 4096},
      {"blocks beyond 32 bits, even counts", 6000000000ull, 3000000000ull, 4096},
      {"blocks beyond 32 bits, clusters of three blocks", 6442450944ull, 3, 4096},
      {"petabytes", 1ull << 40, 1ull << 38, 4096},
      {"odd block size", 1000, 999, 1},
      {"large odd block size", 1000, 333, 65537},
  };
  for (const Case& c : cases) {
    const FreeSpaceAnswer a = FitFreeSpace(c.blocks, c.available, c.blockSize);
    EXPECT_EQ(Bytes(a, a.totalClusters), c.blocks * c.blockSize) << c.what;
    EXPECT_EQ(Bytes(a, a.availableClusters), c.available * c.blockSize) << c.what;
  }
}

TEST(FreeSpaceFit, SmallDrivesAnswerIn512ByteSectorsAndBlockSizedClusters) {
  const FreeSpaceAnswer a = FitFreeSpace(25600, 12800, 4096);
  EXPECT_EQ(a.bytesPerSector, 512u);
  EXPECT_EQ(a.sectorsPerCluster, 8u);
  EXPECT_EQ(a.totalClusters, 25600u);
  EXPECT_EQ(a.availableClusters, 12800u);
}

TEST(FreeSpaceFit, WithoutAnExactFittingNoFigureIsAboveTheRealOne) {
  // 2^33 + 1 blocks and a free count sharing no factor with it: no cluster size divides both
  // byte counts and keeps the count in 32 bits.
  const uint64_t blocks = (1ull << 33) + 1;
  const uint64_t available = (1ull << 32) + 7;
  const FreeSpaceAnswer a = FitFreeSpace(blocks, available, 4096);
  const uint64_t total = blocks * 4096;
  const uint64_t free = available * 4096;
  const uint64_t cluster = uint64_t{a.bytesPerSector} * a.sectorsPerCluster;
  EXPECT_LE(Bytes(a, a.totalClusters), total);
  EXPECT_GT(Bytes(a, a.totalClusters), total - cluster);
  EXPECT_LE(Bytes(a, a.availableClusters), free);
  EXPECT_GT(Bytes(a, a.availableClusters), free - cluster);
}

// 65535 sectors per cluster would read as DOS's AX = FFFFh, "no such drive": clusters that
// split most simply into that many sectors are split another way, still exactly.
TEST(FreeSpaceFit, NoAnswerHas65535SectorsPerCluster) {
  struct Case {
    const char* what;
    uint64_t blocks, available, blockSize;
  };
  const Case cases[] = {
      {"65535 sectors of 512 bytes", 10, 5, 65535ull * 512},
      {"an odd cluster whose smallest split is 65535 sectors", 1, 0, 65535ull * 4294967291ull},
  };
  for (const Case& c : cases) {
    const FreeSpaceAnswer a = FitFreeSpace(c.blocks, c.available, c.blockSize);
    EXPECT_NE(a.sectorsPerCluster, 0xFFFFu) << c.what;
    EXPECT_EQ(Bytes(a, a.totalClusters), c.blocks * c.blockSize) << c.what;
    EXPECT_EQ(Bytes(a, a.availableClusters), c.available * c.blockSize) << c.what;
  }
}

TEST(FreeSpaceFit, FreeSpaceIsNeverMoreThanTheTotal) {
  // Some FUSE file systems report more available blocks than they have.
  const FreeSpaceAnswer a = FitFreeSpace(1000, 5000, 4096);
  EXPECT_EQ(a.availableClusters, a.totalClusters);
}

TEST(FreeSpaceFit, NoBlocksGiveAnEmptyAnswer) {
  const FreeSpaceAnswer a = FitFreeSpace(0, 0, 4096);
  EXPECT_EQ(Bytes(a, a.totalClusters), 0u);
}

}  // namespace

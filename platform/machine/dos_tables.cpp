/*
 * Lays out a zeroed memory image in which the list of lists points to an array of drive entries,
 * filled in letter order.
 */
#include "platform/machine/dos_tables.h"

namespace platform {
namespace {

// A multiple of 16, so the far pointer to it is 0100:0000; the list, at 0x726, ends well below.
constexpr uint32_t kCdsLinear = 0x1000;
constexpr uint32_t kCdsFlagsOffset = 0x43;
constexpr uint32_t kListCdsPointer = 0x16;
constexpr uint32_t kListLastDrive = 0x21;

void PutWord(std::vector<uint8_t>& memory, uint32_t at, uint16_t value) {
  memory[at] = static_cast<uint8_t>(value & 0xFF);
  memory[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

std::vector<uint8_t> BuildDosTables(const std::array<uint16_t, 27>& cdsFlags, int dosMajor,
                                    int lastDrive) {
  const uint32_t entrySize = dosMajor > 3 ? 88 : 81;
  // Clamped because `cdsFlags` has no index above 26; with no entries the image still covers the
  // list.
  const uint32_t entries =
      static_cast<uint32_t>(lastDrive < 0 ? 0 : (lastDrive > 26 ? 26 : lastDrive));
  std::vector<uint8_t> memory(kCdsLinear + entries * entrySize, 0);
  const uint32_t list = kListOfListsAddress.Linear();
  PutWord(memory, list + kListCdsPointer, static_cast<uint16_t>(kCdsLinear & 0xF));
  PutWord(memory, list + kListCdsPointer + 2, static_cast<uint16_t>(kCdsLinear >> 4));
  memory[list + kListLastDrive] = static_cast<uint8_t>(entries);
  for (uint32_t d = 1; d <= entries; ++d) {
    // For C: under DOS 6, d = 3 gives 0x1000 + 2 * 88 = 0x10B0.
    const uint32_t entry = kCdsLinear + (d - 1) * entrySize;
    memory[entry] = static_cast<uint8_t>('A' + d - 1);
    memory[entry + 1] = ':';
    memory[entry + 2] = '\\';
    PutWord(memory, entry + kCdsFlagsOffset, cdsFlags[d]);
  }
  return memory;
}

}  // namespace platform

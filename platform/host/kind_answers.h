// How each kind of drive answered DOS and Windows: the attribute word of int 21h 4409h, the flags
// of its CDS entry, the device parameters of 440Dh/0860h, GetDriveType and the CD-ROM extension.
// The Windows edition and the DOS edition read different ones of these, and each must see the
// kind it would have seen on a real PC.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host/mount_kind.h"

namespace platform::host {

struct KindAnswers {
  uint16_t attributes;                   // 4409h DX
  uint16_t cdsFlags;                     // flags word at offset 43h of the CDS entry
  std::optional<uint16_t> deviceParams;  // word at offset 2 of 440Dh/0860h; nullopt: fails
  uint8_t deviceType;                    // byte at offset 1 of the same block
  unsigned driveType;                    // GetDriveType
  bool cdrom;                            // the CD-ROM extension claims the drive
};

KindAnswers AnswersFor(HostKind kind);

// CDS flags: bit 15 network, bit 14 physical, bit 13 joined, bit 12 substituted.
inline constexpr uint16_t kCdsNetwork = 0x8000;
inline constexpr uint16_t kCdsPhysical = 0x4000;
inline constexpr uint16_t kCdsJoined = 0x2000;
inline constexpr uint16_t kCdsSubstituted = 0x1000;

}  // namespace platform::host

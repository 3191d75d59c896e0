#include "platform/host/kind_answers.h"

#include "platform/machine/pc.h"

namespace platform::host {
namespace {

// 4409h attribute bits: 1 (32-bit sectors), 6 (generic IOCTL), 11 (removable-media calls) on a
// local block device; 12 on a redirected (remote) drive; 14 and 15 on driver and SUBST drives.
constexpr uint16_t kLocalBlockDevice = 0x0842;
constexpr uint16_t kRemote = 0x1000;
constexpr uint16_t kDriverDevice = 0x4842;
constexpr uint16_t kSubstituted = 0xC000;
constexpr uint16_t kRamDevice = 0x0800;

// 440Dh device attribute word: bit 0 set for a medium that cannot be removed.
constexpr uint16_t kFixedMedium = 0x0001;
constexpr uint16_t kRemovableMedium = 0x0000;

constexpr uint8_t kFixedDisk = 5;
constexpr uint8_t kOtherDevice = 7;

}  // namespace

KindAnswers AnswersFor(HostKind kind) {
  switch (kind) {
    case HostKind::kLocalDisk:
      return {kLocalBlockDevice, kCdsPhysical, kFixedMedium, kFixedDisk, kDriveFixed, false};
    case HostKind::kRemovable:
      return {kLocalBlockDevice, kCdsPhysical,    kRemovableMedium,
              kOtherDevice,      kDriveRemovable, false};
    case HostKind::kNetwork:
      return {kRemote, kCdsNetwork | kCdsPhysical, std::nullopt, 0, kDriveRemote, false};
    case HostKind::kRamDisk:
      // A RAM disk driver answers no generic IOCTL, so the device-parameter call fails.
      return {kRamDevice, kCdsPhysical, std::nullopt, 0, kDriveFixed, false};
    case HostKind::kSecondMount:
      return {kSubstituted, kCdsPhysical | kCdsSubstituted, kFixedMedium, kFixedDisk, kDriveFixed,
              false};
    case HostKind::kOptical:
      // CD-ROM drives are redirected through the CD-ROM extension, like network drives.
      return {kRemote, kCdsNetwork | kCdsPhysical, std::nullopt, 0, kDriveRemote, true};
    case HostKind::kDriverBacked:
      return {kDriverDevice, kCdsPhysical, kRemovableMedium, kOtherDevice, kDriveFixed, false};
    case HostKind::kOverlay:
      // A union of directories is what JOIN made: a local disk to Windows, joined to the CDS.
      return {kLocalBlockDevice, kCdsPhysical | kCdsJoined,
              kFixedMedium,      kFixedDisk,
              kDriveFixed,       false};
  }
  return {kLocalBlockDevice, kCdsPhysical, kFixedMedium, kFixedDisk, kDriveFixed, false};
}

}  // namespace platform::host

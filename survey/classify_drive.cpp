#include "survey/classify_drive.h"

#include "platform/dos/dos.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr uint16_t kAttrLocal = 0x0800;      // bit 11: the device is local
constexpr uint16_t kAttrDriver = 0x4000;     // bit 14: an installable device driver
constexpr uint16_t kAttrSubstBits = 0xC000;  // bits 15 and 14 both: a substituted drive

}  // namespace

uint16_t ClassifyDrive(int d) {
  // The two floppy letters count as absent.
  if (d <= 2 || d > 26)
    return 0;

  uint16_t dx = 0;
  if (!dos::IoctlBlockDeviceRemote(static_cast<uint8_t>(d), &dx))
    return 0;

  // Each later match replaces the earlier result.
  uint16_t symbol = (dx & kAttrLocal) ? kSymbolLocal : kSymbolNetwork;
  if (dx & kAttrDriver)
    symbol = kSymbolDriver;
  if ((dx & kAttrSubstBits) == kAttrSubstBits)
    symbol = kSymbolSubst;
  if (dx == kAttrLocal)
    symbol = kSymbolRam;

  uint16_t ax = 0;
  uint16_t bx = 0;
  dos::CdromDriveCheck(static_cast<uint16_t>(d - 1), &ax, &bx);
  if (bx == dos::kCdromExtensionSignature && ax != 0)
    symbol = kSymbolCdrom;

  if (symbol == kSymbolLocal && GetDriveType(d - 1) == DRIVE_REMOVABLE)
    symbol = kSymbolRemovable;
  return symbol;
}

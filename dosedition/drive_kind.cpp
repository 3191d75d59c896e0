#include "dosedition/drive_kind.h"

#include <cstdint>

#include "platform/dos/dos.h"

namespace ova {

namespace {

constexpr uint32_t kCdsPointerOffset = 0x16;  // in the list of lists: far pointer to the CDS array
constexpr uint32_t kCdsCountOffset = 0x21;    // in the list of lists: entries in the CDS array
constexpr uint32_t kCdsFlagsOffset = 0x43;    // in a CDS entry
constexpr uint16_t kFlagBits = 0xF000;        // network, physical, joined, substituted
constexpr uint16_t kNetworkPhysical = 0xC000;
constexpr uint16_t kPhysical = 0x4000;
constexpr uint16_t kPhysicalJoined = 0x6000;
constexpr uint16_t kPhysicalSubstituted = 0x5000;

uint32_t CdsEntrySize() {
  return dos::MajorVersion() > 3 ? 88 : 81;
}

// The flags of drive d's CDS entry. The array has one entry per drive up to DOS's last-drive
// setting, whose count the list of lists keeps; a drive beyond it (some network redirectors hand
// out such letters) has no entry, and is given no flags rather than a read past the array. No
// rule matches no flags, so such a drive is unrecognised and shows a blank.
uint16_t CdsFlags(dos::FarPointer listOfLists, int d) {
  const int entries = dos::PeekByte(dos::Offset(listOfLists, kCdsCountOffset));
  if (d < 1 || d > entries)
    return 0;
  const dos::FarPointer cds = dos::PeekFarPointer(dos::Offset(listOfLists, kCdsPointerOffset));
  const uint32_t entry = static_cast<uint32_t>(d - 1) * CdsEntrySize();
  return static_cast<uint16_t>(dos::PeekWord(dos::Offset(cds, entry + kCdsFlagsOffset)) &
                               kFlagBits);
}

bool IsCdromDrive(int d) {
  uint16_t ax = 0;
  uint16_t bx = 0;
  dos::CdromDriveCheck(static_cast<uint16_t>(d - 1), &ax, &bx);
  return bx == dos::kCdromExtensionSignature && ax != 0;
}

}  // namespace

int ClassifyDriveKind(int d) {
  dos::FarPointer listOfLists;
  if (!dos::GetListOfLists(&listOfLists))
    return kKindFailure;
  const uint16_t flags = CdsFlags(listOfLists, d);

  // Asked for every drive; a failed call leaves the block's attribute word meaningless.
  uint8_t block[40] = {};
  const bool parametersFailed = !dos::GetDeviceParameters(static_cast<uint8_t>(d), block);
  const uint16_t attributes = static_cast<uint16_t>(block[2] | (block[3] << 8));

  // The rules in order, a later match replacing an earlier one.
  int kind = kKindUnrecognised;
  if (flags == kNetworkPhysical)
    kind = kNetworkDrive;
  if (flags == kPhysical)
    kind = kLocalHardDisk;
  if (flags == kPhysicalJoined)
    kind = kJoinedDrive;
  if (flags == kPhysicalSubstituted)
    kind = kSubstitutedDrive;
  if (flags == kPhysical && attributes == 0)
    kind = kDeviceDriverDrive;  // removable medium, no door lock
  if (flags == kPhysical && parametersFailed)
    kind = kRamDisk;
  if (flags == kNetworkPhysical && IsCdromDrive(d))
    kind = kCdromDrive;
  return kind;
}

char KindSymbol(int code) {
  switch (code) {
    case kNetworkDrive:
      return '#';
    case kJoinedDrive:
      return '+';
    case kSubstitutedDrive:
      return '=';
    case kDeviceDriverDrive:
      return '*';
    case kRamDisk:
      return '^';
    case kCdromDrive:
      return '>';
    default:
      return ' ';  // a local hard disk, and anything unrecognised or failed
  }
}

}  // namespace ova

// The DOS edition's drive kinds, told from DOS's current directory structure (CDS), the device
// parameters and the CD-ROM extension, and the type symbol of each.
#pragma once

namespace ova {

enum DriveKind : int {
  kKindFailure = -1,      // the list of lists is not available
  kKindUnrecognised = 0,  // the CDS flags match no rule
  kNetworkDrive = 1,
  kLocalHardDisk = 2,
  kJoinedDrive = 3,
  kSubstitutedDrive = 4,
  kDeviceDriverDrive = 5,
  kRamDisk = 6,
  kCdromDrive = 7,
};

// d: 1 = A: to 26 = Z:.
int ClassifyDriveKind(int d);
// '#', ' ', '+', '=', '*', '^', '>' for the seven kinds; a blank for anything else.
char KindSymbol(int code);

}  // namespace ova

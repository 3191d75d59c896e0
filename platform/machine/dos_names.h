// DOS file names: 8.3 names and the wildcard matching of the directory search.
#pragma once

namespace platform {

// True when `name` (an 8.3 name such as "STACVOL.DSK") matches the search pattern (such as
// "STACVOL.*" or "*.*") as DOS matches them: name and extension compared separately, `*` standing
// for the rest of its part, `?` for one character or none at the end, letters without regard to
// case. A name that is no 8.3 name matches nothing.
bool DosNameMatches(const char* pattern, const char* name);

// The drive a search pattern such as "C:\\*.*" names (1 = A:), or 0 when it names none.
int DriveOfSearchPattern(const char* pattern);

}  // namespace platform

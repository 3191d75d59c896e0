// Letters the user pins to mount points in the [Drives] section of drives.ini, which lives in the
// configuration folder:
//
//   [Drives]
//   E=/media/usb      ; E: is always the mount at /media/usb, and no other mount gets E:
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// Index 1 = A: to 26 = Z:; an empty path leaves the letter free.
struct DrivePins {
  std::array<std::string, 27> path{};
  bool Pinned(int drive) const { return !path[drive].empty(); }
};

// Reads the text of a drives.ini. Other sections and `;` comments are ignored; within [Drives]
// every line must be LETTER=ABSOLUTE-PATH, each letter and each path at most once. On a bad line
// returns false with `error` naming the file, the line and what is wrong.
bool ParseDrivePins(std::string_view text, const std::string& fileName, DrivePins& pins,
                    std::string& error);

// Drops the pins that would take the file system of "/" away from C:, or put a drive where no
// survey looks: pins to A: and B: (the floppy letters, absent in every survey), and "/" pinned to
// any letter but C:. Answers a sentence for each pin dropped, naming the file and the pin.
std::vector<std::string> DropRefusedPins(DrivePins& pins, const std::string& fileName);

// Reads drives.ini from the configuration folder; a missing file pins nothing. The file is
// optional: one that cannot be read is said on standard error and pins nothing, as are the pins
// DropRefusedPins drops. False, with `error`, only for a file with a bad line.
bool LoadDrivePins(DrivePins& pins, std::string& error);

}  // namespace platform::host

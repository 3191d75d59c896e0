// Letters the user pins to mount points in the [Drives] section of drives.ini, which lives in the
// configuration folder:
//
//   [Drives]
//   E=/media/usb      ; E: is always the mount at /media/usb, and no other mount gets E:
#pragma once

#include <array>
#include <string>
#include <string_view>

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

// Reads drives.ini from the configuration folder; a missing file pins nothing.
bool LoadDrivePins(DrivePins& pins, std::string& error);

}  // namespace platform::host

// This computer's mount table as /proc/self/mountinfo gives it, one entry per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

struct MountEntry {
  int mountId = 0;
  int parentId = 0;
  unsigned major = 0;  // device numbers of the file system (st_dev of its files)
  unsigned minor = 0;
  std::string root;        // the directory of the file system that is mounted
  std::string mountPoint;  // where it is mounted, in this process's view
  std::string fsType;      // with its subtype: "fuse.sshfs"
  std::string source;      // "/dev/sda1", "server:/export", "tmpfs"
  // Not in the table: the bridge sets it when the mount point is a file (a file bind-mounted
  // onto a file), which holds no folder and so is no drive.
  bool onFile = false;
};

// Undoes the octal escapes (\040 for a blank, \011, \012, \134) that the kernel writes for
// characters that would break the line apart.
std::string UnescapeMountField(std::string_view field);

// One line of mountinfo: "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw".
// The optional fields between the mount options and the "-" may be any number. False when the line
// is not of that shape.
bool ParseMountInfoLine(std::string_view line, MountEntry& entry);

// Every well-formed line of a whole mountinfo text, in order; malformed lines are left out.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// Reads /proc/self/mountinfo (or `path`); empty text when it cannot be read.
std::string ReadMountInfoText(const char* path = "/proc/self/mountinfo");

}  // namespace platform::host

// Volume labels of this computer's file systems, given as DOS gives a label: at most 11
// characters, upper case, written as an 8.3 name ("ABCDEFGH.IJK") when longer than 8.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/mount_table.h"

namespace platform::host {

// The DOS form of a label: characters DOS does not allow in a label become "_", letters are upper
// case, the text is cut to 11 and a dot is put after the eighth. Empty for an empty label.
std::string DosLabelForm(std::string_view label);

// Undoes udev's \xHH escapes in the names of /dev/disk/by-label.
std::string UnescapeUdevName(std::string_view name);

// udev's label links (normally /dev/disk/by-label), read once at the first question after they
// were made or forgotten: each link's name and the device it leads to. A desktop links a dozen
// labels and surveys a dozen drives, so reading the folder once rather than once a drive spares
// a real path and a stat of every link for every drive. Reads only /dev, never a mounted file
// system.
class LabelLinks {
 public:
  explicit LabelLinks(std::string folder = "/dev/disk/by-label") : folder_(std::move(folder)) {}
  // The label linked to the mount's device, matched by the real path of the mount's source or by
  // device numbers; of several, the first the folder lists. Empty when there is none.
  std::string LabelOf(const MountEntry& entry);
  // The folder is read again at the next question (the mount table was read again).
  void Forget();

 private:
  struct Link {
    std::string name;    // as udev escapes it
    std::string target;  // the link's real path
    bool blockDevice = false;
    unsigned major = 0;  // of a block device
    unsigned minor = 0;
  };
  void Read();

  std::string folder_;
  bool read_ = false;
  std::vector<Link> links_;
};

// The label in the superblock of a block device, for systems without udev's links; reads the
// device (so it runs with the mount's time limit). Empty when there is none or it cannot be read.
std::string LabelFromDevice(const char* devicePath);

}  // namespace platform::host

// Tests that need a device every write to fails use /dev/full; on a machine where it is not the
// kernel's character device 1,7 (replaced by a file, say) such a test is skipped with the reason.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <string>

namespace test_support {

// "" when /dev/full is the device, else why it cannot be used.
inline std::string DevFullMissing() {
  struct stat node {};
  if (::lstat("/dev/full", &node) != 0)
    return "there is no /dev/full";
  if (!S_ISCHR(node.st_mode) || major(node.st_rdev) != 1 || minor(node.st_rdev) != 7)
    return "/dev/full is not the character device 1,7";
  return {};
}

}  // namespace test_support

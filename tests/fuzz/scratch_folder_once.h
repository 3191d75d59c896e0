// A folder of the fuzz run's own under /tmp, made at the first call and kept for the run, so that
// targets that read files write each input there.
#pragma once

#include <cstdlib>
#include <string>

namespace fuzz {

inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/ovametric-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
      std::abort();
    return std::string(pattern);
  }();
  return folder;
}

}  // namespace fuzz

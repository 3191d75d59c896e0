// drives.ini on any text: it pins letters or is refused with a message naming the file, and every
// pin it takes is an absolute path, each given to one letter only.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/host/drive_pins.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::host::DrivePins pins;
  std::string error;
  if (!platform::host::ParseDrivePins(text, "drives.ini", pins, error)) {
    if (error.find("drives.ini") == std::string::npos)
      std::abort();
    return 0;
  }
  for (int d = 1; d <= 26; ++d) {
    if (!pins.Pinned(d))
      continue;
    if (pins.path[d][0] != '/' || pins.path[d].find('\0') != std::string::npos)
      std::abort();
    for (int other = d + 1; other <= 26; ++other)
      if (pins.path[other] == pins.path[d])
        std::abort();
  }
  return 0;
}

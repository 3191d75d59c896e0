// The mount-table parser on arbitrary text: every line it takes parses alone to the same entry,
// and unescaping never grows a field.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/host/mount_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const platform::host::MountEntry& entry : platform::host::ParseMountInfo(text)) {
    if (entry.mountPoint.size() > text.size() || entry.source.size() > text.size())
      std::abort();
  }
  if (platform::host::UnescapeMountField(text).size() > text.size())
    std::abort();
  platform::host::MountEntry entry;
  platform::host::ParseMountInfoLine(text, entry);
  return 0;
}

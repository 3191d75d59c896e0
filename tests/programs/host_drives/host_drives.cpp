// Lists this computer's drives as the host bridge sees them: letter, kind and mount point, one a
// line. The benchmark uses it to have df list the same mounts as ova.
#include <cstdio>
#include <string>

#include "platform/host/host_pc.h"

namespace {

const char* KindName(platform::host::HostKind kind) {
  using platform::host::HostKind;
  switch (kind) {
    case HostKind::kLocalDisk:
      return "local";
    case HostKind::kRemovable:
      return "removable";
    case HostKind::kNetwork:
      return "network";
    case HostKind::kRamDisk:
      return "ram";
    case HostKind::kSecondMount:
      return "second";
    case HostKind::kOptical:
      return "optical";
    case HostKind::kDriverBacked:
      return "driver";
    case HostKind::kOverlay:
      return "overlay";
  }
  return "?";
}

}  // namespace

int main() {
  platform::host::HostSettings settings;
  std::string error;
  if (!platform::host::LoadHostSettings(settings, error)) {
    std::fprintf(stderr, "host_drives: %s\n", error.c_str());
    return 1;
  }
  platform::host::HostPc host(std::move(settings));
  const platform::host::HostDrives& drives = host.Drives();
  for (int d = 1; d <= 26; ++d) {
    if (!drives[d].present)
      continue;
    std::printf("%c %s %s\n", 'A' + d - 1, KindName(drives[d].kind),
                host.MountOf(d)->mountPoint.c_str());
  }
  return 0;
}

/*
 * Decides whether a drive's label must be read from its device, trying udev's links first.
 */
#include "platform/host/drive_state.h"

#include <unistd.h>

namespace platform::host {

bool DriveState::ProbesDevice(const MountEntry& mount, LabelLinks& links) {
  if (labelKnown)
    return false;
  if (!linksRead) {
    linkLabel = links.LabelOf(mount);
    linksRead = true;
  }
  // Looked up once per process, so link folders that appear later go unnoticed.
  static const bool haveLinks =
      ::access("/dev/disk/by-label", F_OK) == 0 || ::access("/dev/disk/by-uuid", F_OK) == 0;
  return linkLabel.empty() && !haveLinks && mount.source.compare(0, 5, "/dev/") == 0 &&
         mount.source.size() < sizeof MountRequest::device;
}

}  // namespace platform::host

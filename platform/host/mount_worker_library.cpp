// The calls that need a library (libblkid for a label, the C library for the CD's table of
// contents). Only a library worker makes them: a forked process of its own, whose C library is
// its own copy, so that nothing it does reaches the program's.
#include <cstdio>
#include <string>

#include "platform/host/cd_audio.h"
#include "platform/host/internal/mount_worker_block.h"
#include "platform/host/volume_label.h"

namespace platform::host {

void ExecuteLibraryRequest(MountRequest& request) {
  switch (request.op) {
    case MountRequest::kDeviceLabel: {
      const std::string label = LabelFromDevice(request.device);
      std::snprintf(request.label, sizeof request.label, "%s", label.c_str());
      break;
    }
    case MountRequest::kCdAudioLength:
      request.milliseconds = ReadCdAudioLengthMs(request.path);
      break;
    default:
      break;
  }
}

}  // namespace platform::host

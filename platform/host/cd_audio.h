// The playing time of an audio disc, from the disc's table of contents (the Linux CD-ROM ioctls).
#pragma once

#include <cstdint>
#include <vector>

namespace platform::host {

struct TocTrack {
  uint32_t startFrame = 0;  // logical block address; 75 frames a second
  bool audio = false;
};

// The playing time in milliseconds of the audio tracks of a table of contents whose lead-out
// starts at `leadOutFrame`; 0 when no track is an audio track.
uint32_t AudioLengthMs(const std::vector<TocTrack>& tracks, uint32_t leadOutFrame);

// Reads the table of contents of the disc in `device` (/dev/sr0); 0 without an audio disc, or when
// the drive or the disc cannot be read.
uint32_t ReadCdAudioLengthMs(const char* device);

}  // namespace platform::host

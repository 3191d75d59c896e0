/*
 * Works out how long a disc's audio tracks play. ReadCdAudioLengthMs collects the track starts and
 * the lead-out from the drive, and AudioLengthMs turns them into milliseconds. A failure at any
 * step gives 0 rather than a partial length.
 */
#include "platform/host/cd_audio.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <climits>

namespace platform::host {

uint32_t AudioLengthMs(const std::vector<TocTrack>& tracks, uint32_t leadOutFrame) {
  uint64_t frames = 0;
  for (size_t i = 0; i < tracks.size(); ++i) {
    if (!tracks[i].audio)
      continue;
    // A track ends where the next one starts, whatever its kind, and the last ends at the
    // lead-out. Audio tracks at 0 and 7500 with the lead-out at 15000 make 15000 frames, or 200000
    // ms.
    const uint32_t end = i + 1 < tracks.size() ? tracks[i + 1].startFrame : leadOutFrame;
    // Starts out of order add nothing; the unsigned subtraction would otherwise wrap to a huge
    // count.
    if (end > tracks[i].startFrame)
      frames += end - tracks[i].startFrame;
  }
  const uint64_t milliseconds = frames * 1000 / 75;
  return milliseconds > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(milliseconds);
}

uint32_t ReadCdAudioLengthMs(const char* device) {
  // O_NONBLOCK opens the drive without waiting for (or closing the tray on) a disc.
  const int fd = ::open(device, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return 0;
  uint32_t length = 0;
  cdrom_tochdr header{};
  if (::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_DISC_OK &&
      ::ioctl(fd, CDROMREADTOCHDR, &header) == 0 && header.cdth_trk0 >= 1 &&
      header.cdth_trk1 >= header.cdth_trk0) {
    std::vector<TocTrack> tracks;
    bool read = true;
    for (int track = header.cdth_trk0; track <= header.cdth_trk1 && read; ++track) {
      cdrom_tocentry entry{};
      entry.cdte_track = static_cast<uint8_t>(track);
      entry.cdte_format = CDROM_LBA;
      // A failed entry is still appended, but `read` ends the loop and keeps the list from being
      // used.
      read = ::ioctl(fd, CDROMREADTOCENTRY, &entry) == 0;
      tracks.push_back(
          {static_cast<uint32_t>(entry.cdte_addr.lba), (entry.cdte_ctrl & CDROM_DATA_TRACK) == 0});
    }
    cdrom_tocentry leadOut{};
    leadOut.cdte_track = CDROM_LEADOUT;
    leadOut.cdte_format = CDROM_LBA;
    if (read && ::ioctl(fd, CDROMREADTOCENTRY, &leadOut) == 0)
      length = AudioLengthMs(tracks, static_cast<uint32_t>(leadOut.cdte_addr.lba));
  }
  ::close(fd);
  return length;
}

}  // namespace platform::host

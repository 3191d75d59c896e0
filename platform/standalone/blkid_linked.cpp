// The standalone ova's libblkid: linked in, as a static program loads no library.
#include "platform/host/blkid_functions.h"

namespace platform::host {

const Blkid& LoadBlkid() {
  static const Blkid blkid{&blkid_new_probe,
                           &blkid_probe_set_device,
                           &blkid_probe_enable_superblocks,
                           &blkid_probe_set_superblocks_flags,
                           &blkid_do_safeprobe,
                           &blkid_probe_lookup_value,
                           &blkid_free_probe,
                           true};
  return blkid;
}

}  // namespace platform::host

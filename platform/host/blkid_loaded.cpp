// libblkid as ovametric takes it: loaded when a device is first probed.
// The standalone ova links platform/standalone/blkid_linked.cpp instead of this file
// (cmake/ova.cmake): this file must define nothing but what that one defines.
#include <dlfcn.h>

#include "platform/base/library_symbol.h"
#include "platform/host/blkid_functions.h"

namespace platform::host {

const Blkid& LoadBlkid() {
  static const Blkid blkid = [] {
    Blkid b;
    void* library = ::dlopen("libblkid.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
      return b;
    // The chain stops at the first symbol not found, leaving later pointers null, so callers must
    // check `loaded` before using one. The library stays open because the pointers lead into it.
    b.loaded =
        FindLibrarySymbol(library, "blkid_new_probe", b.newProbe) &&
        FindLibrarySymbol(library, "blkid_probe_set_device", b.setDevice) &&
        FindLibrarySymbol(library, "blkid_probe_enable_superblocks", b.enableSuperblocks) &&
        FindLibrarySymbol(library, "blkid_probe_set_superblocks_flags", b.setSuperblocksFlags) &&
        FindLibrarySymbol(library, "blkid_do_safeprobe", b.safeProbe) &&
        FindLibrarySymbol(library, "blkid_probe_lookup_value", b.lookupValue) &&
        FindLibrarySymbol(library, "blkid_free_probe", b.freeProbe);
    return b;
  }();
  return blkid;
}

}  // namespace platform::host

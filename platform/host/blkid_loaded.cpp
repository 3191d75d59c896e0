#include <dlfcn.h>

#include "platform/host/blkid_functions.h"

namespace platform::host {
namespace {

template <class Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

}  // namespace

const Blkid& LoadBlkid() {
  static const Blkid blkid = [] {
    Blkid b;
    void* library = ::dlopen("libblkid.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
      return b;
    b.loaded = Find(library, "blkid_new_probe", b.newProbe) &&
               Find(library, "blkid_probe_set_device", b.setDevice) &&
               Find(library, "blkid_probe_enable_superblocks", b.enableSuperblocks) &&
               Find(library, "blkid_probe_set_superblocks_flags", b.setSuperblocksFlags) &&
               Find(library, "blkid_do_safeprobe", b.safeProbe) &&
               Find(library, "blkid_probe_lookup_value", b.lookupValue) &&
               Find(library, "blkid_free_probe", b.freeProbe);
    return b;
  }();
  return blkid;
}

}  // namespace platform::host

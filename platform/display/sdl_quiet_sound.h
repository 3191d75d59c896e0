// Part of the SDL display module: the bell through SDL's audio without the sound library's
// complaints. On a computer without a sound card, ALSA writes a handful of "ALSA lib ... cannot
// find card" lines to standard error when SDL looks for a device; the bell then simply does not
// sound, which is all a person needs to know. So before SDL starts its audio, ALSA (where it is
// installed) is loaded and told to keep its errors to itself; SDL then uses that same copy.
#pragma once

#include <dlfcn.h>

namespace platform::display {

inline void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

inline void QuietSoundLibrary() {
  void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr)
    return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
    set(IgnoreSoundLibraryError);
  // The library stays loaded: the handler lives in it, and SDL opens it next.
}

}  // namespace platform::display

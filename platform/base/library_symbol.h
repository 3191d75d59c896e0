// Finding a function in a library opened at run time with dlopen: the loaders of the optional
// libraries (libblkid for labels, libcups and cairo for printing) fill their tables with it.
#pragma once

#include <dlfcn.h>

namespace platform {

// Sets `function` to the symbol `name` of `library`; false when the library has none.
template <class Function>
bool FindLibrarySymbol(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

}  // namespace platform

// What both executables do around an edition: the standard descriptors are claimed first, and an
// allocation that fails is said in a few words.
#pragma once

#include <unistd.h>

#include <cstring>
#include <new>

#include "platform/base/standard_descriptors.h"
#include "platform/console/console.h"

inline const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// Runs `edition(name, argc, argv)`, `name` being the one the program was started under.
template <class Edition>
int RunEditionGuarded(int argc, char** argv, const char* programName, Edition edition) {
  platform::ClaimStandardDescriptors();
  const char* name = BaseName(argc > 0 && argv[0] != nullptr ? argv[0] : programName);
  try {
    return edition(name, argc, argv);
  } catch (const std::bad_alloc&) {
    // Said without taking more memory: what was printed so far, then the reason, and exit 1.
    platform::ConsoleFlush();
    const char* const parts[] = {name, ": out of memory\n"};
    for (const char* part : parts) {
      if (::write(STDERR_FILENO, part, std::strlen(part)) < 0)
        break;
    }
    return 1;
  }
}

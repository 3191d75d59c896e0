// One executable, two editions: the name it is started under picks the edition.
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>

#include "dosedition/ova_main.h"
#include "platform/dos/console.h"
#include "platform/standard_descriptors.h"
#include "winapp/kova_main.h"

namespace {

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

int RunEdition(const char* name, int argc, char** argv) {
  if (std::strcmp(name, "ova") == 0)
    return OvaMain(argc, argv);
  if (std::strcmp(name, "kova") == 0)
    return KovaMain(argc, argv);
  // Started as ovametric: the Windows edition when a display is available, else the DOS edition.
  if (KovaDisplayAvailable())
    return KovaMain(argc, argv);
  return OvaMain(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  platform::ClaimStandardDescriptors();
  const char* name = BaseName(argc > 0 && argv[0] != nullptr ? argv[0] : "ovametric");
  try {
    return RunEdition(name, argc, argv);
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

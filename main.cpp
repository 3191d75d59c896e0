// One executable, two editions: the name it is started under picks the edition.
#include <cstring>
#include <string>

#include "dosedition/ova_main.h"
#include "platform/standard_descriptors.h"
#include "winapp/kova_main.h"

namespace {

std::string BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

int main(int argc, char** argv) {
  platform::ClaimStandardDescriptors();
  const std::string name = BaseName(argc > 0 ? argv[0] : "ovametric");
  if (name == "ova")
    return OvaMain(argc, argv);
  if (name == "kova")
    return KovaMain(argc, argv);
  // Started as ovametric: the Windows edition when a display is available, else the DOS edition.
  if (KovaDisplayAvailable())
    return KovaMain(argc, argv);
  return OvaMain(argc, argv);
}

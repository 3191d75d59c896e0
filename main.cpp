// One executable, two editions: the name it is started under picks the edition.
#include <cstring>

#include "dosedition/ova_main.h"
#include "edition_entry.h"
#include "winapp/kova_main.h"
#include "winapp/machine_output.h"

namespace {

int RunEdition(const char* name, int argc, char** argv) {
  if (std::strcmp(name, "ova") == 0)
    return OvaMain(argc, argv);
  if (std::strcmp(name, "kova") == 0)
    return KovaMain(argc, argv);
  // Started as ovametric: output for programs when asked for, else the Windows edition when a
  // display is available, else the DOS edition.
  const int machineOutput = RunMachineOutput(argc, argv);
  if (machineOutput >= 0)
    return machineOutput;
  if (KovaDisplayAvailable())
    return KovaMain(argc, argv);
  return OvaMain(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  return RunEditionGuarded(argc, argv, "ovametric", RunEdition);
}

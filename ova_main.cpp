// The DOS edition alone: the standalone `ova`, built from the same sources as ovametric, linked
// statically and not position independent, so that it starts as quickly as a small static program.
#include "dosedition/ova_main.h"

#include "edition_entry.h"

int main(int argc, char** argv) {
  return RunEditionGuarded(argc, argv, "ova", [](const char*, int count, char** arguments) {
    return OvaMain(count, arguments);
  });
}

// One executable, two editions: the name it is started under picks the edition. Under its own
// name it answers --help and --version as the programs of this system do.
#include <cstdio>
#include <cstring>

#include "dosedition/ova_main.h"
#include "edition_entry.h"
#include "winapp/kova_main.h"
#include "winapp/machine_output.h"

namespace {

constexpr const char kHelp[] =
    "Usage: ovametric [OVA-OPTION]...\n"
    "  or:  ovametric --json | --check | --openmetrics [FILE]\n"
    "  or:  ovametric --help | --version\n"
    "Show how much space is left on the drives of this computer, or of a simulated PC.\n"
    "\n"
    "With a display, ovametric opens the window of kova; without one it runs as ova with the\n"
    "same arguments, printing the table of the drives (ova /? lists its switches, /G draws a\n"
    "chart). Started as kova or ova, the program is that edition.\n"
    "\n"
    "      --json         write the drives as one JSON document\n"
    "      --check        a monitoring plugin: status line, performance data, exit 0 to 3\n"
    "      --openmetrics  write the drives in the OpenMetrics text format, to FILE if given\n"
    "                     (replaced whole)\n"
    "      --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "See ovametric(1), kova(1) and ova(1).\n";

// Prints `text` to standard output: exit code 0, or 1 when it could not be written.
int Answer(const char* text) {
  const bool written = std::fputs(text, stdout) >= 0;
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

int RunEdition(const char* name, int argc, char** argv) {
  if (std::strcmp(name, "ova") == 0)
    return OvaMain(argc, argv);
  if (std::strcmp(name, "kova") == 0)
    return KovaMain(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    return Answer(kHelp);
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    return Answer("ovametric " OVAMETRIC_VERSION "\n");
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

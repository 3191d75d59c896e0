#include "dosedition/command_line.h"

#include <cstdint>

#include "dosedition/drive_kind.h"
#include "dosedition/options.h"
#include "dosedition/run_end.h"
#include "dosedition/text_report.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace ova {

namespace {

using platform::ConsolePrint;
using platform::ConsoleStream;

// 25 characters, so that the banner is as wide as the rules.
constexpr char kCredit[] = "Free space on every drive";
static_assert(sizeof kCredit - 1 == 25);

// Case folding of the DOS command line: ASCII letters only.
char Fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLetter(char c) {
  const char folded = Fold(c);
  return folded >= 'A' && folded <= 'Z';
}

bool IsSwitchCharacter(char c) {
  return c == '/' || c == '-';
}

// /X: from the fourth character on, every letter is a drive to leave out; the first other
// character ends the list. The third character is not looked at (/X=CE and /X:CE are alike).
void HandleExclude(const char* argument) {
  Options.ExcludeGiven = 1;
  if (argument[2] == '\0')
    return;  // fewer than four characters
  for (const char* c = argument + 3; IsLetter(*c); ++c) {
    ExcludeDrive(static_cast<uint16_t>(Fold(*c) - 64));
  }
}

// /D=x or /D:x names drive x; /D alone (or with anything else behind it) the current drive. The
// character after = or : is taken as it stands, letter or not (a digit, a sign, the end of the
// argument); a drive number outside 1 to 26 names no drive, which the survey then leaves out.
void HandleDrive(const char* argument) {
  Options.SingleDrive = 1;
  if (argument[2] == '=' || argument[2] == ':') {
    Options.TargetDrive = static_cast<int16_t>(Fold(argument[3]) - 64);
  } else {
    Options.TargetDrive = static_cast<int16_t>(dos::GetCurrentDrive() + 1);
  }
}

void HandleArgument(const char* argument) {
  if (IsSwitchCharacter(argument[0])) {
    switch (Fold(argument[1])) {
      case 'X':
        HandleExclude(argument);
        return;
      case 'D':
        HandleDrive(argument);
        return;
      case 'G':
        Options.GraphMode = 1;
        return;
      default:
        PrintUsage();
    }
  }
  if (IsLetter(argument[0])) {
    Options.SingleDrive = 1;
    Options.TargetDrive = static_cast<int16_t>(Fold(argument[0]) - 64);
  }
  // Anything else (a digit, another character, an empty word) is ignored.
}

}  // namespace

void PrintBanner() {
  ConsolePrint(ConsoleStream::kOutput, "\n");
  ConsolePrint(ConsoleStream::kOutput, "  OVA /? = Help    %s     v%4.2f  \n", kCredit,
               ProgramVersion);
  PrintDoubleRule();
}

void PrintUsage() {
  const ConsoleStream err = ConsoleStream::kError;
  ConsolePrint(err, "\nUsage: OVA [drive] | [/X=drives...] | [/D[=drive]] | [/G]\n\n");
  ConsolePrint(err, "       drive      - specified drive only\n");
  ConsolePrint(err, "       /X=drives  - exclude specified drives (eg. /X=CE)\n");
  ConsolePrint(err, "       /D=drive   - specified drive only\n");
  ConsolePrint(err, "       /D         - current drive only\n");
  ConsolePrint(err, "       no switch  - all hard drives\n");
  ConsolePrint(err, "       /G         - graphical display\n");
  ConsolePrint(err, "\nDrive types are identified by the following symbols:\n");
  ConsolePrint(err, "(%c:network) (%c:CD) (%c:driver) (%c:ram) (%c:joined) (%c:substituted) \n",
               KindSymbol(kNetworkDrive), KindSymbol(kCdromDrive), KindSymbol(kDeviceDriverDrive),
               KindSymbol(kRamDisk), KindSymbol(kJoinedDrive), KindSymbol(kSubstitutedDrive));
  EndRun(1);
}

void HandleArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) HandleArgument(argv[i]);
}

void CheckSingleDriveConflict() {
  if (Options.ExcludeGiven && Options.SingleDrive) {
    ConsolePrint(ConsoleStream::kError,
                 "\nERROR: /X may not be used with a single drive specification (go figure).\n");
    PrintUsage();
  }
}

}  // namespace ova

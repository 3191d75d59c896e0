// The command line of OVA: the banner, the arguments read from left to right, the usage text
// and the one conflict between options.
#pragma once

namespace ova {

inline constexpr double ProgramVersion = 3.2;

// "\n", the banner line and the double rule, on standard output.
void PrintBanner();
// The usage text on standard error, then the end of the run with exit code 1.
[[noreturn]] void PrintUsage();
// Sets the option state from argv[1] onward; an unknown switch ends the run in PrintUsage.
void HandleArguments(int argc, char** argv);
// /X together with a drive argument or /D: the conflict message and the usage.
void CheckSingleDriveConflict();

}  // namespace ova

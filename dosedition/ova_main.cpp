#include "dosedition/ova_main.h"

#include <cstring>
#include <string>

#include "dosedition/command_line.h"
#include "dosedition/handlers.h"
#include "dosedition/options.h"
#include "dosedition/run_end.h"
#include "dosedition/survey.h"
#include "dosedition/text_report.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/machine/current/machine_selection.h"

namespace ova {
namespace {

void ResetRunState() {
  Options = OvaOptions{};
  Run = RunState{};
  Survey = SurveyArrays{};
  Sums = ReportSums{};
}

void RunSteps(int argc, char** argv) {
  dos::SetBreakHandler(OnUserAbort);
  dos::SetCriticalErrorHandler(OnCriticalError);
  SaveConsoleState();
  ClearExcludeList();
  PrintBanner();
  HandleArguments(argc, argv);
  CheckSingleDriveConflict();
  if (Options.GraphMode)
    platform::ConsolePrint(platform::ConsoleStream::kOutput, "getting drive information...");
  SurveyAndReport();
  // After the chart the screen shows again what it showed before the run, without the banner.
  if (Options.GraphMode)
    RestoreConsoleState();
}

}  // namespace
}  // namespace ova

int RunOva(int argc, char** argv) {
  ova::ResetRunState();
  int exitCode = 0;
  try {
    ova::RunSteps(argc, argv);
  } catch (const ova::RunEnded& ended) {
    exitCode = ended.exitCode;
  }
  // DOS puts its own handlers back when a program exits.
  dos::SetBreakHandler(nullptr);
  dos::SetCriticalErrorHandler(nullptr);
  platform::ConsoleFlush();
  // A report that did not reach its file or pipe (a full disk, say) is no success.
  if (const int error = platform::ConsoleOutputError(); error != 0 && exitCode == 0) {
    platform::ConsoleWriteHostText(
        platform::ConsoleStream::kError,
        std::string("ova: standard output: ") + std::strerror(error) + "\n");
    exitCode = 1;
  }
  return exitCode;
}

int OvaMain(int argc, char** argv) {
  std::string error;
  if (!platform::SelectPcFromEnvironment(error)) {
    platform::ConsoleWriteHostText(platform::ConsoleStream::kError, error + "\n");
    return 1;
  }
  return RunOva(argc, argv);
}

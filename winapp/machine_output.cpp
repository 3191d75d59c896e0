#include "winapp/machine_output.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kernel/file_replace.h"
#include "platform/machine/current/machine_fault.h"
#include "platform/machine/current/machine_selection.h"

namespace {

enum class Format { kJson, kCheck, kOpenMetrics };

bool WriteOut(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

// A failure of the check is said in its own form, so that the monitoring system shows why.
int Fail(Format format, const std::string& why) {
  if (format == Format::kCheck) {
    WriteOut("OVAMETRIC UNKNOWN - " + why + "\n");
    return kCheckUnknown;
  }
  std::fprintf(stderr, "ovametric: %s\n", why.c_str());
  return 1;
}

}  // namespace

int RunMachineOutput(int argc, char** argv) {
  if (argc < 2 || argv[1] == nullptr)
    return -1;
  Format format;
  if (std::strcmp(argv[1], "--json") == 0)
    format = Format::kJson;
  else if (std::strcmp(argv[1], "--check") == 0)
    format = Format::kCheck;
  else if (std::strcmp(argv[1], "--openmetrics") == 0)
    format = Format::kOpenMetrics;
  else
    return -1;
  const int most = format == Format::kOpenMetrics ? 3 : 2;
  if (argc > most)
    return Fail(format, std::string("too many arguments for ") + argv[1]);

  std::string error;
  if (!platform::SelectPcFromEnvironment(error))
    return Fail(format, error);
  const std::vector<DriveFacts> drives = SurveyDriveFacts();
  // Drives that could not be asked at all read as offline; that is no answer about them.
  if (const std::string fault = platform::TakeMachineFault(); !fault.empty())
    return Fail(format, fault);

  switch (format) {
    case Format::kJson:
      return WriteOut(DrivesJson(drives)) ? 0 : Fail(format, "cannot write the output");
    case Format::kCheck: {
      const CheckOutcome outcome = DrivesCheck(drives);
      return WriteOut(outcome.text) ? outcome.exitCode : kCheckUnknown;
    }
    case Format::kOpenMetrics: {
      const std::string text = DrivesOpenMetrics(drives);
      if (argc < 3)
        return WriteOut(text) ? 0 : Fail(format, "cannot write the output");
      // Written whole or not at all: a collector reading the file never sees half of it.
      if (!platform::ReplaceFileContents(argv[2], text))
        return Fail(format, std::string("cannot write ") + argv[2]);
      return 0;
    }
  }
  return -1;
}

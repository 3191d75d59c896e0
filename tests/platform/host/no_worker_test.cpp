// A user at the limit of its processes: no worker can be started to ask a drive. Both editions
// run as an ordinary user under `prlimit --nproc=1` (root is above that limit), and say why no
// drive could be asked: ova on standard error with exit code 1, the window in one message box,
// however many refreshes follow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/scratch_folder.h"
#include "tests/support/run_program.h"

namespace {

const std::string kBuild = OVAMETRIC_BINARY_DIR;
constexpr const char* kNobody = "65534";
const std::string kFault =
    "cannot start a process to ask the drives: Resource temporarily unavailable";

// `program` as the user nobody allowed one process, with a home, configuration and runtime folder
// of its own in `folder`.
ova_test::ProgramRun AtTheProcessLimit(const ScratchFolder& folder, const std::string& program) {
  ova_test::ProgramRun run;
  run.arguments = {"--reuid=" + std::string(kNobody),
                   "--regid=" + std::string(kNobody),
                   "--clear-groups",
                   "prlimit",
                   "--nproc=1",
                   program};
  run.variables = {{"HOME", folder.Path()},
                   {"XDG_CONFIG_HOME", folder.File("config")},
                   {"XDG_RUNTIME_DIR", folder.Path()},
                   {"OVAMETRIC_PC", ""},
                   {"OVAMETRIC_DISPLAY", "headless"},
                   // A sanitizer's leak check at the end starts a thread, which the limit refuses.
                   {"ASAN_OPTIONS", "detect_leaks=0"}};
  return run;
}

// Hands the scratch folder to the user nobody; false with the reason when it cannot.
bool HandToNobody(const ScratchFolder& folder, std::string& why) {
  if (::geteuid() != 0) {
    why = "only root can start a program as another user";
    return false;
  }
  if (!std::filesystem::exists("/usr/bin/setpriv") ||
      !std::filesystem::exists("/usr/bin/prlimit")) {
    why = "setpriv and prlimit are not installed";
    return false;
  }
  std::filesystem::create_directories(folder.File("config/ovametric"));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
    if (::chown(entry.path().c_str(), 65534, 65534) != 0)
      why = "cannot hand the folder over";
  if (::chown(folder.Path().c_str(), 65534, 65534) != 0)
    why = "cannot hand the folder over";
  return why.empty();
}

TEST(NoWorker, OvaSaysWhyAndEndsWithOne) {
  ScratchFolder folder;
  std::string why;
  if (!HandToNobody(folder, why))
    GTEST_SKIP() << why;
  const ova_test::ProgramResult ova =
      ova_test::RunProgram("/usr/bin/setpriv", AtTheProcessLimit(folder, kBuild + "/ova"));
  EXPECT_EQ(ova.failure, "");
  EXPECT_EQ(ova.exitCode, 1) << ova.output << ova.error;
  EXPECT_EQ(ova.error, "ova: " + kFault + "\n") << ova.output;
  // Nobody asked the drives: no Total line sums them up.
  EXPECT_EQ(ova.output.find("Total:"), std::string::npos) << ova.output;
}

// The monitoring plugin gives no verdict on drives it could not ask: UNKNOWN, with the reason.
TEST(NoWorker, TheCheckIsUnknownAndSaysWhy) {
  ScratchFolder folder;
  std::string why;
  if (!HandToNobody(folder, why))
    GTEST_SKIP() << why;
  ova_test::ProgramRun run = AtTheProcessLimit(folder, kBuild + "/ovametric");
  run.arguments.push_back("--check");
  const ova_test::ProgramResult check = ova_test::RunProgram("/usr/bin/setpriv", run);
  EXPECT_EQ(check.failure, "");
  EXPECT_EQ(check.exitCode, 3) << check.output << check.error;
  EXPECT_EQ(check.output, "OVAMETRIC UNKNOWN - " + kFault + "\n");
}

TEST(NoWorker, TheWindowSaysItOnceAndGoesOn) {
  ScratchFolder folder;
  folder.Write("script.txt", "wait 500\nkey Enter\nwait 6000\nstop\n");
  std::filesystem::create_directories(folder.File("config/ovametric"));
  folder.Write("config/ovametric/KOVA.INI", "[KOVA]\nUpdateRate=1\n");
  std::string why;
  if (!HandToNobody(folder, why))
    GTEST_SKIP() << why;
  ova_test::ProgramRun run = AtTheProcessLimit(folder, kBuild + "/kova");
  run.variables.push_back({"OVAMETRIC_SCRIPT", folder.File("script.txt")});
  run.variables.push_back({"OVAMETRIC_TRACE", folder.File("trace.txt")});
  const ova_test::ProgramResult kova = ova_test::RunProgram("/usr/bin/setpriv", run);
  EXPECT_EQ(kova.failure, "");
  EXPECT_EQ(kova.exitCode, 0) << kova.error;
  const std::string trace = folder.Read("trace.txt");
  std::string boxes;
  size_t at = 0;
  while ((at = trace.find("messagebox\t", at)) != std::string::npos) {
    const size_t end = trace.find('\n', at);
    boxes += trace.substr(at, end - at) + "\n";
    at = end;
  }
  std::string told = kFault;
  told[0] = 'C';
  // Six refreshes after the box was closed, each failing as the first scan did: no more boxes.
  EXPECT_EQ(boxes, "messagebox\t" + told + "\n") << trace;
  EXPECT_NE(trace.find("killtimer\t1\n"), std::string::npos) << trace;
}

}  // namespace

// The SDL display lives in a module found beside the executable: what happens when it is there,
// missing or broken, and that the program itself no longer links SDL2.
#include "platform/display/sdl_module.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/scratch_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;
using platform::display::LoadSdlModule;
using platform::display::SdlModuleEntry;

namespace {

const std::string kBuild = std::string(OVAMETRIC_BINARY_DIR) + "/";

// Runs a command and answers what it printed on standard output and standard error.
std::string Output(const std::string& command) {
  return test_support::Shell(command + " 2>&1");
}

TEST(SdlModule, FoundBesideTheTestProgramAndRefusesAnotherBuild) {
  EXPECT_EQ(platform::display::ProgramFolder(), kBuild);
  std::string error;
  SdlModuleEntry entry = LoadSdlModule(platform::display::ProgramFolder(), &error);
  ASSERT_NE(entry, nullptr) << error;
  error.clear();
  EXPECT_EQ(entry(platform::display::kSdlModuleStamp ^ 1, nullptr, &error), nullptr);
  EXPECT_NE(error.find("another build"), std::string::npos) << error;
}

TEST(SdlModule, FoundInTheInstalledLayout) {
  ScratchFolder prefix;
  fs::create_directories(prefix.File("bin"));
  fs::create_directories(prefix.File("lib/ovametric"));
  fs::create_symlink(kBuild + "ovametric_sdl.so", prefix.File("lib/ovametric/ovametric_sdl.so"));
  std::string error;
  EXPECT_NE(LoadSdlModule(prefix.File("bin/"), &error), nullptr) << error;
}

TEST(SdlModule, MissingOrBrokenModuleLeavesTheDisplayUnavailableWithAReason) {
  ScratchFolder folder;
  std::string error;
  EXPECT_EQ(LoadSdlModule(folder.Path() + "/", &error), nullptr);
  EXPECT_NE(error.find("ovametric_sdl.so is not installed"), std::string::npos) << error;

  ScratchFolder broken;
  broken.Write("ovametric_sdl.so", "not a library\n");
  error.clear();
  EXPECT_EQ(LoadSdlModule(broken.Path() + "/", &error), nullptr);
  EXPECT_NE(error.find(broken.File("ovametric_sdl.so") + " does not load"), std::string::npos)
      << error;
}

// A copy of a program in a folder without the module, asked for the SDL display: a clear message,
// never a crash, and the module is not looked for in the working directory.
TEST(SdlModule, ProgramWithoutItsModuleSaysSo) {
  ScratchFolder folder;
  fs::copy_file(kBuild + "ovametric", folder.File("kova"));
  fs::create_directories(folder.File("here"));
  fs::create_symlink(kBuild + "ovametric_sdl.so", folder.File("here/ovametric_sdl.so"));
  const std::string output =
      Output("cd '" + folder.File("here") +
             "' && env DISPLAY=:0 OVAMETRIC_DISPLAY=sdl OVAMETRIC_PC=sample '" +
             folder.File("kova") + "'");
  EXPECT_NE(output.find("no display is available (the SDL display module ovametric_sdl.so is not "
                        "installed beside the program nor in ../lib/ovametric)"),
            std::string::npos)
      << output;
}

// DISPLAY names an X server that is not there: SDL would fall back to its offscreen driver and
// open windows nobody sees. That is no display: `ovametric` prints the report, and `kova` and
// `ova /G` under the SDL display say that there is none instead of waiting in an unseen window.
TEST(SdlModule, AnOffscreenFallbackIsNoDisplay) {
  int number = 90;
  while (number < 200 && (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                          fs::exists("/tmp/.X" + std::to_string(number) + "-lock")))
    ++number;
  ASSERT_LT(number, 200) << "no free X display number";
  ScratchFolder runtime;
  const std::vector<std::pair<std::string, std::string>> noDesktop = {
      {"DISPLAY", ":" + std::to_string(number)},
      {"WAYLAND_DISPLAY", ""},
      {"XDG_RUNTIME_DIR", runtime.Path()},
      // No session bus either: without an address D-Bus would try to start one through the X
      // server that is not there.
      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime.File("no-bus")},
      {"OVAMETRIC_PC", "sample"},
      {"SDL_AUDIODRIVER", "dummy"}};
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    const char* display;  // OVAMETRIC_DISPLAY
    int exitCode;
    const char* shows;  // in standard output, or standard error when the run fails
  };
  const Case cases[] = {
      {"ovametric", {}, "", 0, "  Total:"},
      {"kova", {}, "", 1, "no X11 or Wayland desktop answers"},
      {"ova", {"/G"}, "sdl", 1, ""},  // no graphics screen to be had
  };
  for (const Case& c : cases) {
    ova_test::ProgramRun run;
    run.arguments = c.arguments;
    run.variables = noDesktop;
    run.variables.push_back({"OVAMETRIC_DISPLAY", c.display});
    run.timeoutMs = 15000;
    const ova_test::ProgramResult result = ova_test::RunProgram(kBuild + c.program, run);
    EXPECT_EQ(result.failure, "") << c.program << " started a window nobody sees";
    EXPECT_EQ(result.exitCode, c.exitCode) << c.program << ": " << result.error;
    const std::string& text = c.exitCode == 0 ? result.output : result.error;
    EXPECT_NE(text.find(c.shows), std::string::npos) << c.program << ": " << text;
  }
}

// ova and kova start without SDL2 and the libraries it pulls in.
TEST(SdlModule, TheProgramLinksNoSdl) {
  const std::string needed = Output("readelf -d '" + kBuild + "ovametric'");
  ASSERT_NE(needed.find("(NEEDED)"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("SDL"), std::string::npos) << needed;
  const std::string module = Output("readelf -d '" + kBuild + "ovametric_sdl.so'");
  EXPECT_NE(module.find("libSDL2"), std::string::npos) << module;
}

}  // namespace

// The SDL display lives in a module found beside the executable: what happens when it is there,
// missing or broken, and that the program itself no longer links SDL2.
#include "platform/display/sdl_module.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/platform/scratch_folder.h"

namespace fs = std::filesystem;
using platform::display::LoadSdlModule;
using platform::display::SdlModuleEntry;

namespace {

const std::string kBuild = std::string(OVAMETRIC_BINARY_DIR) + "/";

// Runs a command and answers what it printed on standard output and standard error.
std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr)
    return text;
  std::array<char, 4096> buffer;
  size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    text.append(buffer.data(), got);
  ::pclose(pipe);
  return text;
}

TEST(SdlModule, FoundBesideTheTestProgramAndRefusesAnotherBuild) {
  EXPECT_EQ(platform::display::ProgramFolder(), kBuild);
  std::string error;
  SdlModuleEntry entry = LoadSdlModule(platform::display::ProgramFolder(), &error);
  ASSERT_NE(entry, nullptr) << error;
  error.clear();
  EXPECT_EQ(entry(platform::display::kSdlModuleStamp ^ 1, &error), nullptr);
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

// ova and kova start without SDL2 and the libraries it pulls in.
TEST(SdlModule, TheProgramLinksNoSdl) {
  const std::string needed = Output("readelf -d '" + kBuild + "ovametric'");
  ASSERT_NE(needed.find("(NEEDED)"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("SDL"), std::string::npos) << needed;
  const std::string module = Output("readelf -d '" + kBuild + "ovametric_sdl.so'");
  EXPECT_NE(module.find("libSDL2"), std::string::npos) << module;
}

}  // namespace

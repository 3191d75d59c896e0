// `cmake --install` into a fresh prefix: exactly the program, its two other names, its display
// module, the manual pages, the desktop entry and the icons, and an installed program that runs
// from any folder without the build or source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/display/sdl_module.h"
#include "platform/gdi/picture_text.h"
#include "platform/gdi/surface.h"
#include "tests/install/install_support.h"
#include "tests/platform/scratch_folder.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;
using namespace install_test;

namespace {

class InstalledTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new ScratchFolder;
    const ova_test::ProgramResult install =
        Shell("cmake --install " + Quoted(kBuild) + " --prefix " + Quoted(prefix_->Path()));
    installLog_ = new std::string(install.output + install.error + install.failure);
    installed_ = install.exitCode == 0;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    delete installLog_;
  }
  void SetUp() override { ASSERT_TRUE(installed_) << *installLog_; }
  static std::string Installed(const std::string& path) { return prefix_->File(path); }

  static ScratchFolder* prefix_;
  static std::string* installLog_;
  static bool installed_;
};
ScratchFolder* InstalledTree::prefix_ = nullptr;
std::string* InstalledTree::installLog_ = nullptr;
bool InstalledTree::installed_ = false;

TEST_F(InstalledTree, HoldsWhatTheSystemNeedsAndNothingElse) {
  const std::vector<std::string> expected = {
      "bin/",
      "bin/kova -> ovametric",
      // ova is an executable of its own where it is built as one (cmake/ova.cmake).
      OVAMETRIC_STANDALONE_OVA ? "bin/ova" : "bin/ova -> ovametric",
      "bin/ovametric",
      "lib/",
      "lib/ovametric/",
      "lib/ovametric/ovametric_sdl.so",
      "share/",
      "share/applications/",
      "share/applications/ovametric.desktop",
      "share/icons/",
      "share/icons/hicolor/",
      "share/icons/hicolor/128x128/",
      "share/icons/hicolor/128x128/apps/",
      "share/icons/hicolor/128x128/apps/ovametric.png",
      "share/icons/hicolor/16x16/",
      "share/icons/hicolor/16x16/apps/",
      "share/icons/hicolor/16x16/apps/ovametric.png",
      "share/icons/hicolor/22x22/",
      "share/icons/hicolor/22x22/apps/",
      "share/icons/hicolor/22x22/apps/ovametric.png",
      "share/icons/hicolor/24x24/",
      "share/icons/hicolor/24x24/apps/",
      "share/icons/hicolor/24x24/apps/ovametric.png",
      "share/icons/hicolor/256x256/",
      "share/icons/hicolor/256x256/apps/",
      "share/icons/hicolor/256x256/apps/ovametric.png",
      "share/icons/hicolor/32x32/",
      "share/icons/hicolor/32x32/apps/",
      "share/icons/hicolor/32x32/apps/ovametric.png",
      "share/icons/hicolor/48x48/",
      "share/icons/hicolor/48x48/apps/",
      "share/icons/hicolor/48x48/apps/ovametric.png",
      "share/icons/hicolor/64x64/",
      "share/icons/hicolor/64x64/apps/",
      "share/icons/hicolor/64x64/apps/ovametric.png",
      "share/man/",
      "share/man/man1/",
      "share/man/man1/kova.1.gz",
      "share/man/man1/ova.1.gz",
      "share/man/man1/ovametric.1.gz",
  };
  EXPECT_EQ(TreeListing(prefix_->Path()), expected);
  // Nothing in the installed program points back into the build tree.
  const ova_test::ProgramResult dynamic = Shell("readelf -d " + Quoted(Installed("bin/ovametric")));
  EXPECT_EQ(dynamic.exitCode, 0) << dynamic.error;
  EXPECT_EQ(dynamic.output.find("RPATH"), std::string::npos) << dynamic.output;
  EXPECT_EQ(dynamic.output.find("RUNPATH"), std::string::npos) << dynamic.output;
  // The standalone ova is a static program: no loader, no shared library at all.
  if (OVAMETRIC_STANDALONE_OVA) {
    const ova_test::ProgramResult ova = Shell("readelf -l -d " + Quoted(Installed("bin/ova")));
    EXPECT_EQ(ova.exitCode, 0) << ova.error;
    EXPECT_EQ(ova.output.find("INTERP"), std::string::npos) << ova.output;
    EXPECT_EQ(ova.output.find("NEEDED"), std::string::npos) << ova.output;
    EXPECT_NE(ova.output.find("There is no dynamic section"), std::string::npos) << ova.output;
  }
}

// The installed ova in a folder of its own gives the very bytes of the built one.
TEST_F(InstalledTree, OvaRunsFromAnotherFolder) {
  ScratchFolder elsewhere;
  const std::string sample = "cd " + Quoted(elsewhere.Path()) + " && OVAMETRIC_PC=sample ";
  const ova_test::ProgramResult installed = Shell(sample + Quoted(Installed("bin/ova")));
  const ova_test::ProgramResult built = Shell(sample + Quoted(kBuild + "/ova"));
  ASSERT_EQ(installed.exitCode, 0) << installed.error << installed.failure;
  EXPECT_NE(installed.output.find("  C: SYSTEM "), std::string::npos) << installed.output;
  EXPECT_NE(installed.output.find("  Total: "), std::string::npos) << installed.output;
  EXPECT_EQ(installed.output, built.output);
  EXPECT_EQ(installed.error, "");

  const ova_test::ProgramResult usage = Shell(sample + Quoted(Installed("bin/ova")) + " /?");
  EXPECT_EQ(usage.exitCode, 1);
  EXPECT_NE(usage.error.find("Usage: OVA [drive]"), std::string::npos) << usage.error;
}

// The installed kova in a folder of its own, on the headless display: the same window as the
// built one, snapshot for snapshot.
TEST_F(InstalledTree, KovaRunsHeadlessFromAnotherFolder) {
  ScratchFolder elsewhere;
  fs::create_directories(elsewhere.File("runtime"));
  fs::permissions(elsewhere.File("runtime"), fs::perms::owner_all);
  const auto run = [&](const std::string& program, const std::string& snapshot) {
    const std::string script = "wait 1000\nsnapshot " + snapshot + "\nstop\n";
    elsewhere.Write("script.txt", script);
    return Shell("cd " + Quoted(elsewhere.Path()) +
                 " && env -u DISPLAY -u WAYLAND_DISPLAY OVAMETRIC_PC=sample"
                 " OVAMETRIC_DISPLAY=headless OVAMETRIC_SCRIPT=script.txt"
                 " XDG_CONFIG_HOME=" +
                 Quoted(elsewhere.Path()) +
                 " XDG_RUNTIME_DIR=" + Quoted(elsewhere.File("runtime")) + " " + Quoted(program));
  };
  const ova_test::ProgramResult installed = run(Installed("bin/kova"), "installed.png");
  ASSERT_EQ(installed.exitCode, 0) << installed.error << installed.failure;
  const ova_test::ProgramResult built = run(kBuild + "/kova", "built.png");
  ASSERT_EQ(built.exitCode, 0) << built.error << built.failure;
  platform::gdi::Surface installedShot, builtShot;
  ASSERT_TRUE(platform::gdi::ReadPng(elsewhere.File("installed.png"), &installedShot));
  ASSERT_TRUE(platform::gdi::ReadPng(elsewhere.File("built.png"), &builtShot));
  EXPECT_EQ(installedShot.width, 640);
  EXPECT_TRUE(installedShot.pixels == builtShot.pixels);
  // The window is on it: its active caption's dark blue.
  int caption = 0;
  for (uint32_t p : installedShot.pixels) caption += p == 0x000080 ? 1 : 0;
  EXPECT_GT(caption, 1000);
}

// The display module is found from the installed executable's folder and loads.
TEST_F(InstalledTree, DisplayModuleLoadsFromTheInstalledLayout) {
  std::string error;
  const platform::display::SdlModuleEntry entry =
      platform::display::LoadSdlModule(Installed("bin/"), &error);
  EXPECT_NE(entry, nullptr) << error;
}

// The installed kova opens a real window on a virtual X server, through the module it finds from
// its own folder.
TEST_F(InstalledTree, KovaOpensARealWindowThroughTheInstalledModule) {
  test_support::VirtualX server;
  std::string why;
  if (!server.Start(800, 600, &why))
    GTEST_SKIP() << why << "; the installed display module is not tried on a real display";
  ScratchFolder elsewhere;
  elsewhere.Write("script.txt", "wait 500\nstop\n");
  fs::create_directories(elsewhere.File("runtime"));
  fs::permissions(elsewhere.File("runtime"), fs::perms::owner_all);
  const ova_test::ProgramResult run = Shell(
      "cd " + Quoted(elsewhere.Path()) + " && env -u WAYLAND_DISPLAY DISPLAY=" + server.Display() +
      " OVAMETRIC_DISPLAY=sdl OVAMETRIC_PC=sample OVAMETRIC_SCRIPT=script.txt"
      " OVAMETRIC_TRACE=trace.txt SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0"
      " XDG_CONFIG_HOME=" +
      Quoted(elsewhere.Path()) + " XDG_RUNTIME_DIR=" + Quoted(elsewhere.File("runtime")) + " " +
      Quoted(Installed("bin/kova")));
  EXPECT_EQ(run.exitCode, 0) << run.error << run.failure;
  EXPECT_NE(elsewhere.Read("trace.txt").find("paint\twindow\t"), std::string::npos) << run.error;
}

// Each icon is the program's 32 x 32 icon, every pixel a square block of one colour, transparent
// where the icon is.
TEST_F(InstalledTree, IconsAreTheProgramIconScaledWithoutSmoothing) {
  std::ifstream in(kSource + "/resources/icons/KOVA.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  platform::gdi::Picture icon;
  std::string error;
  ASSERT_TRUE(platform::gdi::ParsePictureText(text, true, &icon, &error)) << error;
  ASSERT_EQ(icon.image.width, 32);
  // Each pixel is the icon's pixel under its centre: at 64 a block of 2 x 2, at 48 blocks of one
  // and two, at 16 every second one.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    RgbaPicture png;
    ASSERT_TRUE(
        ReadRgbaPng(Installed("share/icons/hicolor/" + name + "/apps/ovametric.png"), &png));
    ASSERT_EQ(png.width, size);
    ASSERT_EQ(png.height, size);
    int wrong = 0, transparent = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const size_t at =
            static_cast<size_t>((2 * y + 1) * 32 / (2 * size)) * 32 + (2 * x + 1) * 32 / (2 * size);
        const uint32_t want =
            icon.opaque[at] != 0 ? 0xFF000000u | icon.image.pixels[at] : 0x00000000u;
        const uint32_t got = png.pixels[static_cast<size_t>(y) * size + x];
        // A transparent pixel's colour does not count.
        wrong += (want >> 24) != (got >> 24) || ((want >> 24) != 0 && want != got) ? 1 : 0;
        transparent += (got >> 24) == 0 ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(transparent, 0);
  }
}

TEST_F(InstalledTree, DesktopEntryIsValidAndStartsTheWindow) {
  const std::string entry = Installed("share/applications/ovametric.desktop");
  std::ifstream in(entry);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\nName=Ovametric\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nExec=kova\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nCategories=System;Monitor;\n"), std::string::npos) << text;
  // The icon it names is installed.
  EXPECT_NE(text.find("\nIcon=ovametric\n"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(Installed("share/icons/hicolor/32x32/apps/ovametric.png")));
  if (FindProgram("desktop-file-validate").empty())
    GTEST_SKIP() << "desktop-file-validate is not installed (scripts/setup.sh installs it from "
                    "scripts/packages/install.txt)";
  const ova_test::ProgramResult validate = Shell("desktop-file-validate " + Quoted(entry));
  EXPECT_EQ(validate.exitCode, 0);
  EXPECT_EQ(validate.output + validate.error, "");
}

// Both pages render without a warning and have the sections of a manual page.
TEST_F(InstalledTree, ManualPagesRenderWithoutWarnings) {
  if (FindProgram("groff").empty() || FindProgram("man").empty())
    GTEST_SKIP() << "groff or man is not installed (scripts/setup.sh installs them from "
                    "scripts/packages/install.txt)";
  for (const char* page : {"ova", "kova", "ovametric"}) {
    SCOPED_TRACE(page);
    const std::string file = Quoted(Installed(std::string("share/man/man1/") + page + ".1.gz"));
    const ova_test::ProgramResult check = Shell("gzip -dc " + file + " | groff -ww -z -man");
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.output + check.error, "");
    const ova_test::ProgramResult shown = Shell("MANWIDTH=80 man -l " + file);
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.error, "");
    std::string missing;
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT",
                                "FILES", "EXIT STATUS", "EXAMPLES"}) {
      if (shown.output.find(std::string("\n") + section + "\n") == std::string::npos)
        missing += std::string(missing.empty() ? "" : ", ") + section;
    }
    EXPECT_EQ(missing, "") << "what man showed:\n" << shown.output;
  }
}

// Every setting the program reads from its environment is in a page; ova's page gives every
// switch in both forms and every drive kind of the usage text with its symbol.
TEST_F(InstalledTree, ManualPagesDescribeTheSettingsSwitchesAndDriveKinds) {
  if (FindProgram("man").empty())
    GTEST_SKIP() << "man is not installed (scripts/setup.sh installs it from "
                    "scripts/packages/install.txt)";
  const std::string ova =
      Shell("MANWIDTH=100 man -l " + Quoted(Installed("share/man/man1/ova.1.gz"))).output;
  const std::string kova =
      Shell("MANWIDTH=100 man -l " + Quoted(Installed("share/man/man1/kova.1.gz"))).output;
  const std::vector<std::string> variables = VariablesTheProgramReads();
  ASSERT_FALSE(variables.empty());
  for (const std::string& variable : variables)
    EXPECT_TRUE(kova.find("\n       " + variable + "\n") != std::string::npos ||
                ova.find("\n       " + variable + "\n") != std::string::npos)
        << variable;
  for (const char* variable :
       {"OVAMETRIC_PC", "OVAMETRIC_TIMEOUT_MS", "OVAMETRIC_DISPLAY", "OVAMETRIC_SNAPSHOT"})
    EXPECT_NE(ova.find(std::string("\n       ") + variable + "\n"), std::string::npos) << variable;

  const size_t options = ova.find("\nOPTIONS\n");
  const std::string optionsSection = ova.substr(options, ova.find("\nENVIRONMENT\n") - options);
  for (const char* option : {"/X=drives", "-X=drives", "/X:drives", "/D=drive", "-D=drive",
                             "/D:drive", "/D, -D", "/G, -G", "/?, -?"})
    EXPECT_NE(optionsSection.find(option), std::string::npos) << option;

  // The legend of the usage text: "(#:network) (>:CD) ..." and each kind's line in the page.
  const std::string usage =
      Shell("OVAMETRIC_PC=sample " + Quoted(Installed("bin/ova")) + " /?").error;
  const size_t legend = usage.find("\n(");
  ASSERT_NE(legend, std::string::npos) << usage;
  std::istringstream kinds(usage.substr(legend + 1));
  std::string kind;
  int listed = 0;
  while (kinds >> kind && kind.size() > 4 && kind.front() == '(') {
    const char symbol = kind[1];
    std::string word = kind.substr(3, kind.size() - 4);
    const size_t line = ova.find(std::string("\n       ") + symbol + "       ");
    ASSERT_NE(line, std::string::npos) << kind;
    const std::string described = ova.substr(line, ova.find('\n', line + 1) - line);
    std::string lower = described;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(lower.find(word), std::string::npos) << kind << " against" << described;
    ++listed;
  }
  EXPECT_EQ(listed, 6) << usage;
}

}  // namespace

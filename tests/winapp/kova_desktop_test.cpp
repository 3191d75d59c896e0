// kova on a real X desktop as a user meets it, each case once under openbox and once with no
// window manager: dialogs belong to their owner and stay above it, the keyboard keeps reaching
// the active window after menus and dialogs close, and no Alt held from another window arms the
// menu bar. Driven with xdotool; read through xprop, xwininfo and the stacking order.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/x_desktop.h"

namespace fs = std::filesystem;

namespace {

using test_support::Child;
using test_support::ReadFile;
using test_support::WaitFor;
using test_support::WindowManager;
using test_support::XDesktop;

constexpr int kLongMs = 20000;
// Time a key that would do something wrong gets to show it, before the test looks that it did not.
constexpr unsigned kSettleUs = 700000;

std::string Hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

// The functions word of a window's _MOTIF_WM_HINTS ("= 0x3, 0x24, ..."), -1 when unset.
long MotifFunctions(const std::string& property) {
  const size_t comma = property.find(',');
  return comma == std::string::npos ? -1 : std::strtol(property.c_str() + comma + 1, nullptr, 16);
}
constexpr long kMotifMinimize = 8, kMotifMaximize = 16;

// The fields after the kind of every trace line of that kind.
std::vector<std::string> TraceLines(const fs::path& trace, const std::string& kind) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(trace));
  for (std::string line; std::getline(in, line);)
    if (line.rfind(kind + "\t", 0) == 0)
      lines.push_back(line.substr(kind.size() + 1));
  return lines;
}

class KovaDesktop : public ::testing::TestWithParam<WindowManager> {
 protected:
  KovaDesktop() : desktop_("desktop") {}

  // Starts the desktop and a first kova with `ini` as its KOVA.INI; the main window's id.
  unsigned long StartFirst(const std::string& ini = "") {
    std::string why;
    if (!desktop_.Start(GetParam(), 1024, 768, &why)) {
      skipped_ = why;
      return 0;
    }
    std::ofstream(desktop_.Folder() / "config" / "ovametric" / "KOVA.INI") << "[KOVA]\n" << ini;
    desktop_.StartKova(&first_, "first");
    std::vector<unsigned long> main;
    EXPECT_TRUE(
        WaitFor([&] { return (main = desktop_.WindowsTitled("Ovametric")).size() == 1; }, kLongMs))
        << desktop_.Log("first");
    return main.empty() ? 0 : main[0];
  }

  // Waits for the one window titled `title`; 0 when it does not come.
  unsigned long WindowTitled(const std::string& title) {
    std::vector<unsigned long> found;
    WaitFor([&] { return (found = desktop_.WindowsTitled(title)).size() == 1; }, kLongMs);
    return found.size() == 1 ? found[0] : 0;
  }

  // Opens Options > Warn Bell... with the keyboard; the dialog's id.
  unsigned long OpenWarnBell() {
    desktop_.Keys("alt+o");
    EXPECT_TRUE(WaitFor([&] { return desktop_.MenuPopupShown(); }, kLongMs))
        << "Alt+O opens the Options menu";
    desktop_.Keys("w");
    return WindowTitled("Warning Bell Thresholds");
  }

  XDesktop desktop_;
  Child first_;
  std::string skipped_;
};

#define SKIP_WITHOUT_DESKTOP() \
  if (!skipped_.empty())       \
  GTEST_SKIP() << skipped_ << "; the SDL2 display is not tested"

TEST_P(KovaDesktop, TheMainWindowShowsTheProgramIconAndBelongsToNoOther) {
  const unsigned long main = StartFirst();
  SKIP_WITHOUT_DESKTOP();
  ASSERT_NE(main, 0u);
  EXPECT_NE(desktop_.Property(main, "_NET_WM_ICON").find("Icon (32 x 32)"), std::string::npos)
      << "the program's own 32 x 32 icon: "
      << desktop_.Property(main, "_NET_WM_ICON").substr(0, 80);
  EXPECT_EQ(desktop_.Property(main, "WM_TRANSIENT_FOR"), "");
  EXPECT_NE(desktop_.Property(main, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_NORMAL"),
            std::string::npos);
  const long functions = MotifFunctions(desktop_.Property(main, "_MOTIF_WM_HINTS"));
  EXPECT_EQ(functions & (kMotifMinimize | kMotifMaximize), kMotifMinimize | kMotifMaximize)
      << "the main window has both boxes: " << desktop_.Property(main, "_MOTIF_WM_HINTS");
}

TEST_P(KovaDesktop, ADialogBelongsToItsTopmostOwnerAndStaysAboveIt) {
  const unsigned long main = StartFirst("OnTop=1\n");
  SKIP_WITHOUT_DESKTOP();
  ASSERT_NE(main, 0u);
  const unsigned long dialog = OpenWarnBell();
  ASSERT_NE(dialog, 0u) << desktop_.Log("first");
  EXPECT_NE(desktop_.Property(dialog, "WM_TRANSIENT_FOR").find(Hex(main)), std::string::npos)
      << desktop_.Property(dialog, "WM_TRANSIENT_FOR");
  EXPECT_NE(desktop_.Property(dialog, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"),
            std::string::npos);
  const std::string motif = desktop_.Property(dialog, "_MOTIF_WM_HINTS");
  EXPECT_EQ(MotifFunctions(motif) & (kMotifMinimize | kMotifMaximize), 0) << motif;
  EXPECT_TRUE(WaitFor([&] { return test_support::StackedAbove(desktop_.Stacking(), dialog, main); },
                      kLongMs))
      << "the dialog opens above its topmost owner";

  // A click on the owner, which waits for the dialog, brings the dialog to the front with the
  // keyboard.
  int x = 0, y = 0;
  desktop_.Origin(main, &x, &y);
  desktop_.Click(x + 8, y + 120);
  EXPECT_TRUE(WaitFor([&] { return desktop_.Focus() == dialog; }, kLongMs))
      << "focus " << Hex(desktop_.Focus());
  EXPECT_TRUE(test_support::StackedAbove(desktop_.Stacking(), dialog, main));

  // A host that minimizes the dialog anyway (openbox offers it, and takes the owner along) is
  // undone: the dialog has no minimize box, and its owner waits for it.
  desktop_.Run("xdotool windowminimize " + std::to_string(dialog));
  usleep(kSettleUs);
  EXPECT_TRUE(WaitFor(
      [&] {
        return desktop_.Run("xwininfo -id " + std::to_string(dialog)).find("IsViewable") !=
                   std::string::npos &&
               desktop_.Run("xwininfo -id " + std::to_string(main)).find("IsViewable") !=
                   std::string::npos;
      },
      kLongMs))
      << "both shown again";
  for (const std::string& place : TraceLines(desktop_.TraceFile("first"), "window")) {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::sscanf(place.c_str(), "%d\t%d\t%d\t%d", &left, &top, &right, &bottom);
    EXPECT_GT(right - left, 64) << "the main window was minimized: " << place;
  }
  ASSERT_TRUE(WaitFor([&] { return desktop_.Focus() == dialog; }, kLongMs))
      << "focus " << Hex(desktop_.Focus());

  // Closed with Alt+C (Cancel), the dialog hands the keyboard back to the main window, and the
  // Alt of that chord arms nothing there: a plain D opens no menu.
  desktop_.Keys("alt+c");
  ASSERT_TRUE(
      WaitFor([&] { return desktop_.WindowsTitled("Warning Bell Thresholds").empty(); }, kLongMs));
  EXPECT_TRUE(WaitFor([&] { return desktop_.Focus() == main; }, kLongMs))
      << "focus " << Hex(desktop_.Focus());
  desktop_.Keys("d");
  usleep(kSettleUs);
  EXPECT_FALSE(desktop_.MenuPopupShown()) << "D alone opened the Drives menu";
  // The keyboard still reaches the window after a menu closed.
  desktop_.Keys("Escape alt+f");
  EXPECT_TRUE(WaitFor([&] { return desktop_.MenuPopupShown(); }, kLongMs)) << "Alt+F";
  desktop_.Keys("Escape Escape");
  EXPECT_TRUE(WaitFor([&] { return !desktop_.MenuPopupShown(); }, kLongMs));
  EXPECT_TRUE(WaitFor([&] { return desktop_.Focus() == main; }, kLongMs))
      << "focus " << Hex(desktop_.Focus());
  EXPECT_NE(OpenWarnBell(), 0u) << "the keyboard reaches the main window again";
}

// The first click on an inactive window activates it and does what it was aimed at: on File in
// the menu bar, the File menu opens.
TEST_P(KovaDesktop, AClickOnAnInactiveWindowActivatesItAndActs) {
  const unsigned long main = StartFirst();
  SKIP_WITHOUT_DESKTOP();
  ASSERT_NE(main, 0u);
  desktop_.Keys("alt+h");
  ASSERT_TRUE(WaitFor([&] { return desktop_.MenuPopupShown(); }, kLongMs));
  desktop_.Keys("c");
  const unsigned long help = WindowTitled("Ovametric Help");
  ASSERT_NE(help, 0u) << desktop_.Log("first");
  ASSERT_TRUE(WaitFor([&] { return desktop_.Focus() == help; }, kLongMs))
      << "focus " << Hex(desktop_.Focus());
  int x = 0, y = 0;
  desktop_.Origin(main, &x, &y);
  desktop_.Click(x + 15, y + 8);  // on "File"
  EXPECT_TRUE(WaitFor([&] { return desktop_.MenuPopupShown(); }, kLongMs))
      << "the File menu opens on the first click";
  // The main window is the active one now: the keyboard reaches it once the menu closes.
  desktop_.Keys("Escape Escape");
  EXPECT_TRUE(WaitFor([&] { return !desktop_.MenuPopupShown(); }, kLongMs));
  EXPECT_TRUE(WaitFor([&] { return desktop_.Focus() == main; }, kLongMs))
      << "focus " << Hex(desktop_.Focus());
}

// Alt+S in the help window opens Search, and the Alt of that chord leaves nothing armed there:
// the first Escape closes it.
TEST_P(KovaDesktop, TheFirstEscapeClosesTheHelpSearchOpenedWithAltS) {
  const unsigned long main = StartFirst();
  SKIP_WITHOUT_DESKTOP();
  ASSERT_NE(main, 0u);
  desktop_.Keys("alt+h");
  ASSERT_TRUE(WaitFor([&] { return desktop_.MenuPopupShown(); }, kLongMs));
  desktop_.Keys("c");
  const unsigned long help = WindowTitled("Ovametric Help");
  ASSERT_NE(help, 0u) << desktop_.Log("first");
  ASSERT_TRUE(WaitFor([&] { return desktop_.Focus() == help; }, kLongMs))
      << "focus " << Hex(desktop_.Focus());
  desktop_.Keys("alt+s");
  const unsigned long search = WindowTitled("Search");
  ASSERT_NE(search, 0u) << desktop_.Log("first");
  EXPECT_NE(desktop_.Property(search, "WM_TRANSIENT_FOR").find(Hex(help)), std::string::npos)
      << "Search belongs to the help window: " << desktop_.Property(search, "WM_TRANSIENT_FOR");
  ASSERT_TRUE(WaitFor([&] { return desktop_.Focus() == search; }, kLongMs))
      << "focus " << Hex(desktop_.Focus());
  desktop_.Keys("Escape");
  EXPECT_TRUE(WaitFor([&] { return desktop_.WindowsTitled("Search").empty(); }, kLongMs))
      << "one Escape closes Search";
}

// Where the keyboard went elsewhere (to another program's window, which then closed), a click on
// the active window brings it back.
TEST_P(KovaDesktop, AClickOnTheActiveWindowBringsTheKeyboardBack) {
  const unsigned long main = StartFirst();
  SKIP_WITHOUT_DESKTOP();
  ASSERT_NE(main, 0u);
  const std::string xmessage = test_support::FindProgram("xmessage");
  if (xmessage.empty())
    GTEST_SKIP() << "xmessage is not installed (x11-utils, scripts/packages/window.txt)";
  ASSERT_TRUE(WaitFor([&] { return desktop_.Focus() == main; }, kLongMs))
      << "focus " << Hex(desktop_.Focus());
  {
    Child other;
    test_support::Spawn(&other, {xmessage, "-name", "other", "another program"},
                        {"DISPLAY=" + desktop_.Display()}, desktop_.Folder() / "xmessage.log");
    const unsigned long window = WindowTitled("other");
    ASSERT_NE(window, 0u) << ReadFile(desktop_.Folder() / "xmessage.log");
    desktop_.Run("xdotool windowfocus " + std::to_string(window));
    ASSERT_TRUE(WaitFor([&] { return desktop_.Focus() == window; }, kLongMs))
        << "focus " << Hex(desktop_.Focus());
  }  // it ends, and the keyboard goes nowhere or to its manager's choice
  int x = 0, y = 0;
  desktop_.Origin(main, &x, &y);
  desktop_.Click(x + 8, y + 120);
  EXPECT_TRUE(WaitFor([&] { return desktop_.Focus() == main; }, kLongMs))
      << "focus " << Hex(desktop_.Focus());
}

// Under a German layout a path arrives as typed (Shift+7 is '/', not the US keyboard's '&'),
// and the keypad's digits type digits with Num Lock.
TEST_P(KovaDesktop, TypingFollowsTheKeyboardLayout) {
  const unsigned long main = StartFirst("UpdateRate=10\n");
  SKIP_WITHOUT_DESKTOP();
  ASSERT_NE(main, 0u);
  if (test_support::FindProgram("setxkbmap").empty())
    GTEST_SKIP() << "setxkbmap is not installed (scripts/packages/window.txt)";
  desktop_.Run("setxkbmap de");
  ASSERT_NE(desktop_.Run("setxkbmap -query").find("de"), std::string::npos);
  desktop_.Keys("alt+f p");
  ASSERT_NE(WindowTitled("Print"), 0u) << desktop_.Log("first");
  desktop_.Keys("Return");
  ASSERT_NE(WindowTitled("Print To File"), 0u) << desktop_.Log("first");
  const std::string path = (desktop_.Folder() / "x-1.pdf").string();
  desktop_.Run("xdotool type --delay 40 '" + path + "'");
  desktop_.Keys("Return");
  const fs::path trace = desktop_.TraceFile("first");
  EXPECT_TRUE(WaitFor(
      [&] { return ReadFile(trace).find("printer\tfile\t" + path + "\n") != std::string::npos; },
      kLongMs))
      << ReadFile(trace).substr(ReadFile(trace).rfind("printer") == std::string::npos
                                    ? 0
                                    : ReadFile(trace).rfind("printer"));

  ASSERT_TRUE(WaitFor(
      [&] { return ReadFile(trace).find("job\tfile\t" + path + "\twritten") != std::string::npos; },
      kLongMs));
  EXPECT_TRUE(WaitFor([&] { return desktop_.Focus() == main; }, kLongMs))
      << "focus " << Hex(desktop_.Focus());
  desktop_.Keys("alt+o u");
  ASSERT_NE(WindowTitled("Update Rate"), 0u) << desktop_.Log("first");
  desktop_.Keys("KP_4 KP_2 Return");
  EXPECT_TRUE(WaitFor(
      [&] { return ReadFile(trace).find("timer\t1\t42000\n") != std::string::npos; }, kLongMs))
      << "42 seconds typed on the keypad";
}

// Without a sound device the alarm's bell rings the X server's bell: drive C: is under its
// free-space limit, so every refresh tick beeps.
TEST_P(KovaDesktop, TheBellRingsOnTheXServerWithoutASoundDevice) {
  std::string why;
  if (!desktop_.Start(GetParam(), 1024, 768, &why))
    GTEST_SKIP() << why << "; the SDL2 display is not tested";
  test_support::BellCounter bells;
  if (!bells.Open(desktop_.Display(), &why))
    GTEST_SKIP() << why;
  std::ofstream(desktop_.Folder() / "config" / "ovametric" / "KOVA.INI")
      << "[KOVA]\nUpdateRate=1\nFreeC=999999\n";
  desktop_.StartKova(&first_, "first", {"SDL_AUDIODRIVER=none-on-this-computer"});
  const fs::path trace = desktop_.TraceFile("first");
  ASSERT_TRUE(
      WaitFor([&] { return ReadFile(trace).find("beep\t0\n") != std::string::npos; }, kLongMs))
      << desktop_.Log("first");
  EXPECT_TRUE(WaitFor([&] { return bells.Count() >= 1; }, kLongMs)) << desktop_.Log("first");
  EXPECT_EQ(desktop_.Log("first").find("ALSA lib"), std::string::npos) << desktop_.Log("first");
}

TEST_P(KovaDesktop, ASecondCopysBoxComesAboveTheTopmostFirstWindow) {
  const unsigned long main = StartFirst("OnTop=1\n");
  SKIP_WITHOUT_DESKTOP();
  ASSERT_NE(main, 0u);
  Child second;
  desktop_.StartKova(&second, "second");
  const unsigned long box = WindowTitled("KOVA");
  ASSERT_NE(box, 0u) << desktop_.Log("second");
  EXPECT_TRUE(
      WaitFor([&] { return test_support::StackedAbove(desktop_.Stacking(), box, main); }, kLongMs))
      << "the box is seen, above the first copy's window";
  EXPECT_TRUE(WaitFor([&] { return desktop_.Focus() == box; }, kLongMs))
      << "focus " << Hex(desktop_.Focus());
  desktop_.Keys("Return");
  ASSERT_TRUE(second.Exited(kLongMs)) << desktop_.Log("second");
  EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 0);
  EXPECT_NE(
      ReadFile(desktop_.TraceFile("second")).find("messagebox\tApplication is Already Running"),
      std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(, KovaDesktop,
                         ::testing::Values(WindowManager::kOpenbox, WindowManager::kNone),
                         [](const ::testing::TestParamInfo<WindowManager>& param) {
                           return param.param == WindowManager::kOpenbox ? "Openbox"
                                                                         : "NoWindowManager";
                         });

}  // namespace

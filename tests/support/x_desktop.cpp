/*
 * Builds a throwaway desktop out of child processes: a virtual X server, openbox if asked for, and
 * kova with its settings, log and trace in a scratch folder. Start has to succeed before anything
 * else is of use, since the display name it obtains goes into kova's environment and into every
 * command sent through Run. The queries and the input methods are thin layers over Run, which
 * starts a command-line X client and hands back its text to be parsed. That text is empty when a
 * client writes only to standard error.
 */
#include "tests/support/x_desktop.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace test_support {

namespace {

const fs::path kKova = fs::path(OVAMETRIC_BINARY_DIR) / "kova";

// Every hexadecimal window id ("0x...") in `text`, in order.
std::vector<unsigned long> WindowIds(const std::string& text) {
  std::vector<unsigned long> ids;
  for (size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2)) {
    // Base 16 lets strtoul take the "0x" prefix itself and stop at the first character that is no
    // hexadecimal digit. An id of 0 stands for no window and is left out: "0x1a, 0x0" gives just
    // 26.
    const unsigned long id = std::strtoul(text.c_str() + at, nullptr, 16);
    if (id != 0)
      ids.push_back(id);
  }
  return ids;
}

}  // namespace

const char* NameOf(WindowManager manager) {
  return manager == WindowManager::kOpenbox ? "openbox" : "no window manager";
}

XDesktop::XDesktop(const std::string& name)
    : folder_(fs::temp_directory_path() / ("ovametric-" + name + "-" + std::to_string(getpid()))) {
  // A folder of the same name can remain from an earlier process that had this id, so it is
  // emptied before the new one is laid out.
  fs::remove_all(folder_);
  fs::create_directories(folder_ / "runtime");
  fs::create_directories(folder_ / "config" / "ovametric");
  fs::create_directories(folder_ / "home");
  // The XDG rules want a runtime directory that only its owner can enter.
  fs::permissions(folder_ / "runtime", fs::perms::owner_all);
}

XDesktop::~XDesktop() {
  // The manager ends while its X server still runs, because x_ is destroyed only after this body.
  // The folder goes after the manager, whose log and home lie in it.
  StopWindowManager();
  fs::remove_all(folder_);
}

bool XDesktop::Start(WindowManager manager, int width, int height, std::string* why) {
  if (!x_.Start(width, height, why))
    return false;
  kind_ = manager;
  if (manager == WindowManager::kNone)
    return true;
  const std::string openbox = FindProgram("openbox");
  if (openbox.empty() || FindProgram("xprop").empty()) {
    *why = "openbox or xprop is not installed (scripts/packages/window.txt)";
    return false;
  }
  // Both the home and the configuration folder point into the scratch folder, so the openbox
  // settings of whoever runs the tests do not change how windows behave.
  Spawn(&manager_, {openbox, "--sm-disable"},
        {"DISPLAY=" + Display(), "HOME=" + (folder_ / "home").string(),
         "XDG_CONFIG_HOME=" + (folder_ / "home").string()},
        folder_ / "openbox.log");
  // The manager has the screen once it names its check window on the root.
  if (!WaitFor(
          [&] {
            // Until the property is set, xprop answers with a message that holds no "0x".
            return Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("0x") != std::string::npos;
          },
          10000)) {
    *why = "openbox did not take the screen: " + ReadFile(folder_ / "openbox.log");
    return false;
  }
  return true;
}

void XDesktop::StopWindowManager() {
  // A pid of 0 or -1 would make kill signal a whole group of processes, so a manager that was not
  // started must not get that far.
  if (manager_.pid > 0) {
    ::kill(manager_.pid, SIGTERM);
    manager_.Exited(5000);
  }
}

std::vector<std::string> XDesktop::KovaEnvironment() const {
  // Under the sanitizers the leak check is left to the in-process tests: what the host's SDL2,
  // X and D-Bus libraries keep for the life of the process is not ours to free.
  return {"DISPLAY=" + Display(),
          "OVAMETRIC_DISPLAY=", "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(),
          "XDG_CONFIG_HOME=" + (folder_ / "config").string(), "HOME=" + (folder_ / "home").string(),
          "OVAMETRIC_PC=sample",
          // No printer server: the print dialog offers printing to a file at once.
          "CUPS_SERVER=" + (folder_ / "no-cups.sock").string(), "SDL_AUDIODRIVER=dummy",
          "ASAN_OPTIONS=detect_leaks=0"};
}

void XDesktop::StartKova(Child* child, const std::string& name,
                         const std::vector<std::string>& extra) {
  std::vector<std::string> environment = KovaEnvironment();
  // Log and trace are both named after `name`, so two kovas on one desktop need different names to
  // keep their output apart.
  environment.push_back("OVAMETRIC_TRACE=" + TraceFile(name).string());
  environment.insert(environment.end(), extra.begin(), extra.end());
  Spawn(child, {kKova.string()}, environment, folder_ / (name + ".log"));
}

fs::path XDesktop::TraceFile(const std::string& name) const {
  return folder_ / (name + ".trace");
}

std::string XDesktop::Log(const std::string& name) const {
  return ReadFile(folder_ / (name + ".log"));
}

std::string XDesktop::Run(const std::string& command) const {
  // The assignment and the redirection are plain shell text around `command`, so they fit one
  // simple command. In a pipeline the first program would get DISPLAY and the last one the
  // redirection.
  return Shell("DISPLAY=" + Display() + " " + command + " 2>/dev/null");
}

std::vector<unsigned long> XDesktop::WindowsTitled(const std::string& title) const {
  std::vector<unsigned long> ids;
  // xdotool matches names by regular expression, and without the anchors "Chart" would find "Chart
  // 2" as well.
  std::istringstream in(Run("xdotool search --onlyvisible --name '^" + title + "$'"));
  for (unsigned long id = 0; in >> id;) ids.push_back(id);
  return ids;
}

std::string XDesktop::Property(unsigned long window, const std::string& property) const {
  const std::string answer = Run("xprop -notype -id " + std::to_string(window) + " " + property);
  // xprop words an unset property in two ways, depending on whether the server knows the atom at
  // all. Both become "".
  return answer.find("not found") != std::string::npos ||
                 answer.find("no such atom") != std::string::npos
             ? ""
             : answer;
}

std::vector<unsigned long> XDesktop::Stacking() const {
  // This list runs from bottom to top by its definition, so unlike the xwininfo branch it needs no
  // reversing.
  if (kind_ == WindowManager::kOpenbox)
    return WindowIds(Run("xprop -root _NET_CLIENT_LIST_STACKING"));
  // xwininfo lists the root's children from the top down.
  std::vector<unsigned long> stacking;
  std::istringstream in(Run("xwininfo -root -children"));
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<unsigned long> ids = WindowIds(line);
    if (ids.size() == 1 && line.find("  0x") != std::string::npos &&
        Run("xwininfo -id " + std::to_string(ids[0])).find("IsViewable") != std::string::npos)
      stacking.push_back(ids[0]);
  }
  std::reverse(stacking.begin(), stacking.end());
  return stacking;
}

unsigned long XDesktop::Focus() const {
  // xdotool prints the id in decimal, and empty output parses as 0.
  return std::strtoul(Run("xdotool getwindowfocus").c_str(), nullptr, 10);
}

bool XDesktop::MenuPopupShown() const {
  std::istringstream in(Run("xwininfo -root -children"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("(has no name): (\"ovametric\"") == std::string::npos)
      continue;
    // The window's own id comes first on its line. The listing does not tell whether a child is
    // mapped, so that takes a second xwininfo call.
    const std::vector<unsigned long> ids = WindowIds(line);
    if (!ids.empty() &&
        Run("xwininfo -id " + std::to_string(ids[0])).find("IsViewable") != std::string::npos)
      return true;
  }
  return false;
}

void XDesktop::Origin(unsigned long window, int* x, int* y) const {
  *x = *y = 0;
  std::istringstream in(Run("xwininfo -id " + std::to_string(window)));
  for (std::string line; std::getline(in, line);) {
    // Each line is tried against both patterns. A line that does not match leaves its target
    // alone, so both stay 0 when xwininfo finds no such window.
    std::sscanf(line.c_str(), " Absolute upper-left X: %d", x);
    std::sscanf(line.c_str(), " Absolute upper-left Y: %d", y);
  }
}

void XDesktop::Click(int x, int y) const {
  Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

void XDesktop::Keys(const std::string& chords) const {
  Run("xdotool key --delay 40 " + chords);
}

bool StackedAbove(const std::vector<unsigned long>& stacking, unsigned long above,
                  unsigned long below) {
  const auto a = std::find(stacking.begin(), stacking.end(), above);
  const auto b = std::find(stacking.begin(), stacking.end(), below);
  // The list starts at the bottom, so the later position is the higher window: in {5, 9}, 9 is
  // above 5. A window is not above itself.
  return a != stacking.end() && b != stacking.end() && a > b;
}

}  // namespace test_support

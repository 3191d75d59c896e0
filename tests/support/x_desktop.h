// A desktop for tests of kova's real windows: a virtual X server with openbox or with no window
// manager at all, kova started on it as a user starts it, and what a pager or a user reads of the
// desktop (xprop, xwininfo) and does on it (xdotool).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

namespace test_support {

enum class WindowManager { kNone, kOpenbox };
const char* NameOf(WindowManager manager);
inline void PrintTo(WindowManager manager, std::ostream* out) {
  *out << NameOf(manager);
}

class XDesktop {
 public:
  // A scratch folder of its own (runtime and configuration folders inside) for the test `name`.
  explicit XDesktop(const std::string& name);
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  // Starts the X server and the window manager, waiting until the manager has taken the screen;
  // false with the reason in *why.
  bool Start(WindowManager manager, int width, int height, std::string* why);
  // Ends the window manager alone (the X server stays).
  void StopWindowManager();
  const std::string& Display() const { return x_.Display(); }
  const std::filesystem::path& Folder() const { return folder_; }

  // The environment kova is started with here: the SDL display on this server, the sample PC,
  // the scratch folders, no sound device.
  std::vector<std::string> KovaEnvironment() const;
  // Starts kova with `extra` added to KovaEnvironment(), its output in Folder()/NAME.log and its
  // trace in Folder()/NAME.trace.
  void StartKova(Child* child, const std::string& name, const std::vector<std::string>& extra = {});
  std::filesystem::path TraceFile(const std::string& name) const;
  std::string Log(const std::string& name) const;

  // Runs an X client on this display; answers what it wrote on standard output.
  std::string Run(const std::string& command) const;
  // The visible top-level windows whose title is exactly `title`.
  std::vector<unsigned long> WindowsTitled(const std::string& title) const;
  // `xprop -notype -id WINDOW PROPERTY`'s answer for one property ("" when unset).
  std::string Property(unsigned long window, const std::string& property) const;
  // The mapped client windows from bottom to top: the window manager's _NET_CLIENT_LIST_STACKING
  // where it keeps one, else the root's children as the server stacks them.
  std::vector<unsigned long> Stacking() const;
  // The window that has the X input focus (0 for none or the root).
  unsigned long Focus() const;
  // Where the window's top-left pixel is on the screen (xwininfo's absolute corner).
  void Origin(unsigned long window, int* x, int* y) const;
  // Presses and releases button 1 at (x, y) of the screen.
  void Click(int x, int y) const;
  // Whether one of kova's untitled windows (the open menu's popup) is mapped.
  bool MenuPopupShown() const;
  // Presses keys as xdotool names them ("alt+o", "w"), one chord after another.
  void Keys(const std::string& chords) const;

 private:
  std::filesystem::path folder_;
  VirtualX x_;
  Child manager_;
  WindowManager kind_ = WindowManager::kNone;
};

// Whether `above` lies above `below` in `stacking` (bottom first); false where either is absent.
bool StackedAbove(const std::vector<unsigned long>& stacking, unsigned long above,
                  unsigned long below);

}  // namespace test_support

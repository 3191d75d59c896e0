// kova under the SDL2 display on a virtual X server, worked with a real pointer (xdotool), once
// with no window manager and once under openbox: a held button drags along the menu bar and
// opens the popup it reaches, the release picks the item under it; a release outside the menu
// closes it; the Update Rate scroll thumb follows the pointer; the wheel scrolls the help window.
// A window manager starting or ending under kova, and openbox maximizing and restoring it, leave
// the window layer's idea of the window's place as X has it, with no place traced that was never
// shown. Where to point is measured on the headless display, which lays out the same menus and
// dialogs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/kernel/kernel.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/user.h"
#include "resources/kova_resources.h"
#include "resources/resource_ids.h"
#include "tests/platform/user/message_recorder.h"
#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

using test_support::Child;
using test_support::ReadFile;
using test_support::Shell;
using test_support::Spawn;
using test_support::WaitFor;

const fs::path kKova = fs::path(OVAMETRIC_BINARY_DIR) / "kova";

// Where things are, relative to the top-left corner of the part of a window the host shows (the
// menu bar and client area of the main window, the client area of a dialog).
struct Layout {
  POINT title[4];    // the bar's titles: File, Drives, Options, Help
  int popupTop;      // where File's popup opens
  POINT options[7];  // Options' items
  POINT help[5];     // Help's items
  RECT scroll;       // the Update Rate dialog's scroll bar
  POINT cancel;      // and its Cancel button
};

POINT Middle(const RECT& r, POINT origin) {
  return {(r.left + r.right) / 2 - origin.x, (r.top + r.bottom) / 2 - origin.y};
}

LRESULT QuietProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The main window's menus and the Update Rate dialog, laid out on the headless display.
Layout Measure() {
  platform::user::ResetForTest(640, 480);
  user_test::RegisterRecorder();
  HWND main = user_test::MakeRecorderWindow();  // the main window's width
  HMENU bar = GetMenu(main);
  const NonClientMetrics m = MetricsFor(main->style, main->exStyle, true);
  RECT window = {};
  GetWindowRect(main, &window);
  const POINT shown = {window.left + m.frame, window.top + m.frame + m.caption};
  Layout layout = {};
  RECT r = {};
  for (int i = 0; i < 4; ++i) {
    GetMenuItemRect(main, bar, static_cast<UINT>(i), &r);
    layout.title[i] = Middle(r, shown);
    if (i == 0)
      layout.popupTop = r.bottom + 1 - shown.y;
  }
  for (int i = 0; i < 7; ++i) {
    GetMenuItemRect(main, GetSubMenu(bar, 2), static_cast<UINT>(i), &r);
    layout.options[i] = Middle(r, shown);
  }
  for (int i = 0; i < 5; ++i) {
    GetMenuItemRect(main, GetSubMenu(bar, 3), static_cast<UINT>(i), &r);
    layout.help[i] = Middle(r, shown);
  }
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(QuietProc), nullptr);
  HWND dialog = CreateDialog(resources::RegisterKovaResources(), MAKEINTRESOURCE(IDD_UPDATE_RATE),
                             main, proc);
  POINT client = {0, 0};
  ClientToScreen(dialog, &client);
  platform::user::GetDlgItemScreenRect(dialog, IDC_RATE_SCROLL, &r);
  layout.scroll = {r.left - client.x, r.top - client.y, r.right - client.x, r.bottom - client.y};
  platform::user::GetDlgItemScreenRect(dialog, IDCANCEL, &r);
  layout.cancel = Middle(r, client);
  DestroyWindow(dialog);
  FreeProcInstance(proc);
  platform::user::ResetForTest();
  return layout;
}

// The lines of a trace of one kind, each as its fields after the kind.
std::vector<std::string> TraceOf(const fs::path& trace, const std::string& kind) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(trace));
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, kind.size() + 1, kind + "\t") == 0)
      lines.push_back(line.substr(kind.size() + 1));
  return lines;
}

bool Traced(const fs::path& trace, const std::string& kind, const std::string& fields) {
  for (const std::string& line : TraceOf(trace, kind))
    if (line.find(fields) != std::string::npos)
      return true;
  return false;
}

class KovaMouse : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kKova)) << kKova;
    if (test_support::FindProgram("xdotool").empty() ||
        test_support::FindProgram("xwininfo").empty())
      GTEST_SKIP() << "xdotool or xwininfo is not installed (scripts/packages/window.txt)";
    folder_ = fs::temp_directory_path() /
              ("ovametric-mouse-" + std::string(GetParam()) + "-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "runtime");
    fs::create_directories(folder_ / "config" / "ovametric");
    fs::permissions(folder_ / "runtime", fs::perms::owner_all);
    std::ofstream(folder_ / "config" / "ovametric" / "KOVA.INI") << "[KOVA]\nUpdateRate=1\n";
    std::string why;
    if (!x_.Start(640, 480, &why))
      GTEST_SKIP() << why;
    display_ = x_.Display();
    if (std::string(GetParam()) == "openbox") {
      if (test_support::FindProgram("openbox").empty())
        GTEST_SKIP() << "openbox is not installed (scripts/packages/window.txt)";
      Spawn(&manager_, {test_support::FindProgram("openbox")},
            {"DISPLAY=" + display_, "HOME=" + folder_.string(),
             "XDG_CONFIG_HOME=" + (folder_ / "config").string()},
            folder_ / "openbox.log");
      ASSERT_TRUE(WaitFor(
          [&] {
            return Shell("DISPLAY=" + display_ + " xprop -root _NET_SUPPORTING_WM_CHECK 2>&1")
                       .find("window id") != std::string::npos;
          },
          10000))
          << "openbox did not start: " << ReadFile(folder_ / "openbox.log");
    }
    layout_ = Measure();
    trace_ = folder_ / "kova.trace";
    Spawn(&kova_, {kKova.string()},
          {"DISPLAY=" + display_,
           "OVAMETRIC_DISPLAY=", "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(),
           "XDG_CONFIG_HOME=" + (folder_ / "config").string(), "OVAMETRIC_PC=sample",
           "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
           "OVAMETRIC_TRACE=" + trace_.string()},
          folder_ / "kova.log");
    ASSERT_TRUE(WaitFor([&] { return TraceOf(trace_, "timer").size() >= 2; }, 20000))
        << ReadFile(folder_ / "kova.log");
    RECT main;
    ASSERT_TRUE(Find("^Ovametric$", &main)) << ReadFile(folder_ / "kova.log");
    main_ = {main.left, main.top};
  }

  void TearDown() override {
    if (kova_.pid > 0) {
      ::kill(kova_.pid, SIGTERM);
      kova_.Exited(10000);
    }
    if (manager_.pid > 0) {
      ::kill(manager_.pid, SIGTERM);
      manager_.Exited(5000);
    }
    if (!folder_.empty())
      fs::remove_all(folder_);
  }

  std::string X(const std::string& arguments) const {
    return Shell("DISPLAY=" + display_ + " xdotool " + arguments + " 2>&1");
  }

  // Where the visible window of kova named like `pattern` is on the X screen.
  bool Find(const std::string& pattern, RECT* at) const {
    std::string id;
    if (!WaitFor(
            [&] {
              std::istringstream ids(X("search --all --onlyvisible --pid " +
                                       std::to_string(kova_.pid) + " --name '" + pattern + "'"));
              return static_cast<bool>(ids >> id) &&
                     id.find_first_not_of("0123456789") == std::string::npos;
            },
            10000))
      return false;
    // The window manager may still be placing it: the place that holds for a moment.
    std::string place, before;
    WaitFor(
        [&] {
          before = place;
          place = Shell("DISPLAY=" + display_ + " xwininfo -id " + id + " 2>&1");
          usleep(100 * 1000);
          return !place.empty() && place == before;
        },
        5000);
    return Place(place, at);
  }

  // The place of the open menu, the window of kova with no title.
  bool FindMenu(RECT* at) const {
    return WaitFor(
        [&] {
          std::istringstream ids(X("search --onlyvisible --pid " + std::to_string(kova_.pid)));
          std::string id;
          while (ids >> id) {
            const std::string info = Shell("DISPLAY=" + display_ + " xwininfo -id " + id + " 2>&1");
            if (info.find("\"\"") != std::string::npos ||
                info.find("(has no name)") != std::string::npos)
              return Place(info, at);
          }
          return false;
        },
        5000);
  }

  // A window's place as xwininfo prints it.
  static bool Place(const std::string& place, RECT* at) {
    int x = -1, y = -1, width = 0, height = 0;
    std::istringstream lines(place);
    std::string line;
    while (std::getline(lines, line)) {
      std::sscanf(line.c_str(), " Absolute upper-left X: %d", &x);
      std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &y);
      std::sscanf(line.c_str(), " Width: %d", &width);
      std::sscanf(line.c_str(), " Height: %d", &height);
    }
    *at = {x, y, x + width, y + height};
    return x >= 0 && y >= 0 && width > 0 && height > 0;
  }

  // The pixels of `box` on the X screen.
  bool Picture(const RECT& box, platform::gdi::Surface* picture) const {
    platform::gdi::Surface screen;
    if (!test_support::ScreenshotX(display_, (folder_ / "screen.xwd").string(), &screen))
      return false;
    picture->Resize(box.right - box.left, box.bottom - box.top);
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x)
        if (x >= 0 && y >= 0 && x < screen.width && y < screen.height)
          picture->pixels[static_cast<size_t>(y - box.top) * picture->width + (x - box.left)] =
              screen.pixels[static_cast<size_t>(y) * screen.width + x];
    return true;
  }

  void Click(POINT origin, POINT at) const {
    MoveTo(origin, at);
    Press();
    Release();
  }

  // Cancel in the Update Rate dialog, when it is open.
  void CloseUpdateRate() const {
    RECT dialog;
    if (Showing() < 2 || !Find("^Update Rate$", &dialog))
      return;
    Click({dialog.left, dialog.top}, layout_.cancel);
    EXPECT_TRUE(WaitFor([&] { return Showing() == 1; }, 5000)) << "Cancel closed the dialog";
  }

  // The number of kova's windows on the screen: the main window, dialogs, the open menu.
  int Showing() const {
    std::istringstream ids(X("search --onlyvisible --pid " + std::to_string(kova_.pid)));
    int n = 0;
    std::string id;
    while (ids >> id) ++n;
    return n;
  }

  void MoveTo(POINT origin, POINT to) const {
    X("mousemove " + std::to_string(origin.x + to.x) + " " + std::to_string(origin.y + to.y));
    usleep(150 * 1000);
  }
  void Press() const { X("mousedown 1"), usleep(150 * 1000); }
  void Release() const { X("mouseup 1"), usleep(150 * 1000); }

  fs::path folder_;
  test_support::VirtualX x_;
  std::string display_;
  Child manager_;
  Child kova_;
  fs::path trace_;
  Layout layout_ = {};
  POINT main_ = {};
};

// Each part starts from the main window with nothing open and opens what it needs with plain
// clicks, so that each shows its own fault.
TEST_P(KovaMouse, MenusFollowAHeldButtonAndTheThumbAndTheWheelMove) {
  const Layout& l = layout_;
  // A first click in the client area makes the window the active one (a window manager may take
  // that click for itself).
  Click(main_, {200, 150});
  const POINT outside = {l.title[0].x, l.title[0].y + 200};  // in the client area

  // Down on File, along the bar to Options, down its popup to Update Rate..., released there.
  MoveTo(main_, l.title[0]);
  Press();
  MoveTo(main_, l.title[1]);
  MoveTo(main_, l.title[2]);
  EXPECT_EQ(Showing(), 2) << "the Options popup is open under the held button";
  MoveTo(main_, l.options[1]);
  MoveTo(main_, l.options[3]);
  Release();
  EXPECT_TRUE(WaitFor([&] { return Traced(trace_, "paint", "dialog-100"); }, 5000))
      << "Update Rate opened from the popup the drag reached";
  CloseUpdateRate();
  if (Showing() > 1)
    Click(main_, outside);  // the menu was left open

  // Down on File, off the menu, released there: the menu closes.
  MoveTo(main_, l.title[0]);
  Press();
  EXPECT_TRUE(WaitFor([&] { return Showing() == 2; }, 5000)) << "File's popup opened";
  MoveTo(main_, outside);
  Release();
  EXPECT_TRUE(WaitFor([&] { return Showing() == 1; }, 5000)) << "released outside, it closed";
  if (Showing() > 1)
    Click(main_, outside);

  // The thumb (at 1 second, the left end) dragged to the right end: 60 seconds.
  Click(main_, l.title[2]);
  Click(main_, l.options[3]);
  RECT dialog;
  ASSERT_TRUE(Find("^Update Rate$", &dialog)) << ReadFile(trace_);
  const RECT& bar = l.scroll;
  const int thickness = bar.bottom - bar.top, middle = (bar.top + bar.bottom) / 2;
  const POINT corner = {dialog.left, dialog.top};
  MoveTo(corner, {bar.left + thickness + thickness / 2, middle});
  Press();
  for (int step = 1; step <= 4; ++step)
    MoveTo(corner,
           {bar.left + thickness + (bar.right - bar.left - 2 * thickness) * step / 4, middle});
  Release();
  EXPECT_TRUE(WaitFor(
      [&] {
        for (const std::string& text : TraceOf(trace_, "text"))
          if (text.rfind("dialog-100\t", 0) == 0 && text.size() > 3 &&
              text.compare(text.size() - 3, 3, "\t60") == 0)
            return true;
        return false;
      },
      5000))
      << "the edit shows where the thumb was let go";
  CloseUpdateRate();

  // Help, Contents; then the wheel over the help window moves its picture.
  Click(main_, l.title[3]);
  Click(main_, l.help[0]);
  RECT help;
  ASSERT_TRUE(Find("Help$", &help)) << ReadFile(trace_);
  ASSERT_TRUE(WaitFor([&] { return Traced(trace_, "help", "contents"); }, 5000));
  MoveTo({help.left, help.top}, {200, 200});
  usleep(500 * 1000);
  platform::gdi::Surface before;
  if (!Picture(help, &before))
    GTEST_SKIP() << "xwd failed: the wheel is not checked";
  X("click 5");
  platform::gdi::Surface after;
  EXPECT_TRUE(WaitFor([&] { return Picture(help, &after) && after.pixels != before.pixels; }, 5000))
      << "the wheel scrolled the help window";
}

// A window manager starts under a running kova (or the one it runs under ends): the window
// layer traces no minimize that did not happen, keeps the window's place as X has it, and File's
// popup opens just below File.
TEST_P(KovaMouse, AWindowManagerComingOrGoingLeavesThePlaceRight) {
  const size_t placesBefore = TraceOf(trace_, "window").size();
  if (std::string(GetParam()) == "none") {
    Spawn(&manager_, {test_support::FindProgram("openbox")},
          {"DISPLAY=" + display_, "HOME=" + folder_.string(),
           "XDG_CONFIG_HOME=" + (folder_ / "config").string()},
          folder_ / "openbox.log");
  } else {
    ::kill(manager_.pid, SIGTERM);
    ASSERT_TRUE(manager_.Exited(5000));
  }
  // Where X shows the main window, and where the window layer has it, agree.
  RECT shown = {};
  std::string last;
  EXPECT_TRUE(WaitFor(
      [&] {
        const std::vector<std::string> places = TraceOf(trace_, "window");
        int left = 0, top = 0;
        if (places.empty() || !Find("^Ovametric$", &shown) ||
            std::sscanf(places.back().c_str(), "%d\t%d", &left, &top) != 2)
          return false;
        last = places.back();
        return left + 5 == shown.left && top + 24 == shown.top;
      },
      10000))
      << "the last traced place " << last << " and X's " << shown.left << " " << shown.top;
  const std::vector<std::string> places = TraceOf(trace_, "window");
  for (size_t i = placesBefore; i < places.size(); ++i) {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::sscanf(places[i].c_str(), "%d\t%d\t%d\t%d", &left, &top, &right, &bottom);
    EXPECT_GT(right - left, 64) << "no minimize: " << places[i];
  }
  const POINT main = {shown.left, shown.top};
  Click(main, {200, 150});  // the window manager may take the first click for itself
  MoveTo(main, layout_.title[0]);
  Press();
  RECT popup;
  ASSERT_TRUE(FindMenu(&popup)) << "File's popup; kova shows " << Showing() << " windows";
  EXPECT_EQ(popup.top, main.y + layout_.popupTop) << "File's popup opens below File";
  Release();
}

// Maximized and restored through the window manager (a double click on its title bar): the
// trace has the maximized place and then the normal one again, nothing in between, and X has the
// window back where it was. The manager puts the window back itself; a place handed to it by kova
// in between lands the window beside its place now and then (when the manager's new frame is not
// yet known to kova), so the window goes round a few times.
TEST_P(KovaMouse, MaximizedAndRestoredByTheWindowManagerTracesNoPlaceBetween) {
  if (std::string(GetParam()) == "none")
    GTEST_SKIP() << "without a window manager there is no title bar to maximize from";
  Click(main_, {200, 150});
  RECT normal;
  ASSERT_TRUE(Find("^Ovametric$", &normal));
  const size_t before = TraceOf(trace_, "window").size();
  const std::string normalPlace = TraceOf(trace_, "window").back();
  auto doubleClickTitle = [&](const RECT& shown) {
    X("mousemove " + std::to_string(shown.left + 200) + " " + std::to_string(shown.top - 8) +
      " click --repeat 2 --delay 80 1");
  };
  std::vector<std::string> expected;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    doubleClickTitle(normal);
    RECT maximized = {};
    ASSERT_TRUE(WaitFor(
        [&] { return Find("^Ovametric$", &maximized) && maximized.right - maximized.left == 640; },
        5000))
        << "openbox maximized the window";
    ASSERT_TRUE(
        WaitFor([&] { return TraceOf(trace_, "window").back() == "-5\t-5\t645\t485"; }, 5000))
        << ReadFile(trace_);
    doubleClickTitle(maximized);
    ASSERT_TRUE(WaitFor([&] { return TraceOf(trace_, "window").back() == normalPlace; }, 5000))
        << "back at its place " << normalPlace << ":\n"
        << ReadFile(trace_);
    usleep(500 * 1000);
    RECT restored;
    ASSERT_TRUE(Find("^Ovametric$", &restored));
    EXPECT_EQ(std::vector<LONG>({restored.left, restored.top, restored.right, restored.bottom}),
              std::vector<LONG>({normal.left, normal.top, normal.right, normal.bottom}))
        << "where X has the restored window";
    expected.insert(expected.end(), {"-5\t-5\t645\t485", normalPlace});
    const std::vector<std::string> places = TraceOf(trace_, "window");
    ASSERT_EQ(std::vector<std::string>(places.begin() + static_cast<long>(before), places.end()),
              expected);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, KovaMouse, ::testing::Values("none", "openbox"),
                         [](const ::testing::TestParamInfo<const char*>& manager) {
                           return std::string(manager.param) == "none" ? "NoWindowManager"
                                                                       : "Openbox";
                         });

}  // namespace

// What a display is told of the windows and the open menu, and what its input and host requests
// become: a display that keeps every view it is handed, over the headless clock and script.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/user/internal/user_state.h"
#include "tests/platform/user/message_recorder.h"
#include "tests/support/trace_file.h"

using namespace user_test;
using platform::display::Display;
using platform::display::HostCommand;
using platform::display::MenuView;
using platform::display::MouseButton;
using platform::display::Picture;
using platform::display::WindowView;

namespace {

class KeepingDisplay : public Display {
 public:
  KeepingDisplay() : clock_(platform::display::MakeHeadlessDisplay(640, 480, TheDisplayClient())) {}
  const char* Name() const override { return "headless"; }
  SIZE ScreenSize() const override { return clock_->ScreenSize(); }
  DWORD Now() override { return clock_->Now(); }
  bool Wait(DWORD deadline) override { return clock_->Wait(deadline); }
  void Poll() override { clock_->Poll(); }
  void Advance(DWORD ms) override { clock_->Advance(ms); }
  void WindowChanged(HWND hwnd, const WindowView& changed) override {
    window = hwnd;
    view = changed;
    views[hwnd] = changed;
    caption = changed.caption;
    picture = changed.picture;
  }
  void PixelsChanged(HWND hwnd, const Picture& changed) override {
    if (hwnd == window)
      picture = changed;
  }
  void WindowDestroyed(HWND hwnd) override { destroyed.push_back(hwnd); }
  void MenuChanged(const MenuView& menu) override { menus.push_back(menu); }
  void Raise(HWND) override {}
  void Beep(UINT) override {}

  HWND window = nullptr;  // the last window told of
  WindowView view;
  std::map<HWND, WindowView> views;  // the last view of each window
  std::string caption;
  Picture picture;  // its pixels as last handed over
  std::vector<HWND> destroyed;
  std::vector<MenuView> menus;

 private:
  std::unique_ptr<Display> clock_;
};

// What the display held when the window first heard of a new size.
KeepingDisplay* keeping = nullptr;
int sizedStride = 0;

class DisplayViews : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::user::ResetForTest();
    auto made = std::make_unique<KeepingDisplay>();
    display = made.get();
    User().display = std::move(made);
    RegisterRecorder(true);
    hwnd = MakeRecorderWindow(92, 90, 456, 240);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    PumpWaiting();
  }
  void TearDown() override { platform::user::ResetForTest(); }

  static RECT WindowRect(HWND w) {
    RECT r = {};
    GetWindowRect(w, &r);
    return r;
  }

  KeepingDisplay* display = nullptr;
  HWND hwnd = nullptr;
};

void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom, const char* what) {
  EXPECT_EQ(r.left, left) << what;
  EXPECT_EQ(r.top, top) << what;
  EXPECT_EQ(r.right, right) << what;
  EXPECT_EQ(r.bottom, bottom) << what;
}

// A thick frame of 5 and a caption of 19: the host shows the menu bar and the client area.
TEST_F(DisplayViews, TheViewIsThePartInsideTheFrameAndBelowTheCaption) {
  ASSERT_EQ(display->window, hwnd);
  const WindowView& view = display->view;
  EXPECT_TRUE(view.visible);
  EXPECT_FALSE(view.minimized);
  EXPECT_TRUE(view.captioned);
  EXPECT_TRUE(view.sizable);
  EXPECT_FALSE(view.topmost);
  ExpectRect(view.shown, 97, 114, 543, 325, "shown");

  // A red square at the client area's corner is in the picture below the menu bar (19 high).
  HDC hdc = GetDC(hwnd);
  const RECT square = {0, 0, 4, 4};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(hdc, &square, red);
  DeleteObject(red);
  ReleaseDC(hwnd, hdc);
  const Picture& picture = display->picture;
  ASSERT_NE(picture.pixels, nullptr);
  EXPECT_EQ(picture.width, 446);
  EXPECT_EQ(picture.height, 211);
  EXPECT_EQ(picture.stride, 456) << "rows of the window's surface";
  EXPECT_EQ(picture.pixels[19 * picture.stride], 0xFF0000u);
  EXPECT_EQ(picture.pixels[19 * picture.stride + 3], 0xFF0000u);
  EXPECT_NE(picture.pixels[19 * picture.stride + 4], 0xFF0000u);
  EXPECT_NE(picture.pixels[18 * picture.stride], 0xFF0000u) << "the menu bar's line";

  // Sized larger, the surface moves: the display has the new pixels before any procedure runs
  // (which could pump messages and so let the display show what it holds), never the old.
  sizedStride = 0;
  keeping = display;
  SetHook([](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message == WM_SIZE && sizedStride == 0)
      sizedStride = keeping->picture.stride;
    return false;
  });
  SetWindowPos(hwnd, nullptr, 0, 0, 600, 400,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  SetHook(nullptr);
  EXPECT_EQ(sizedStride, 600) << "as WM_SIZE arrives";
  EXPECT_EQ(display->picture.width, 590);

  SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(display->view.topmost);
  SetWindowText(hwnd, "Renamed");
  EXPECT_EQ(display->caption, "Renamed");

  ShowWindow(hwnd, SW_MINIMIZE);
  PumpWaiting();
  EXPECT_TRUE(display->view.minimized);
  ExpectRect(display->view.restored, 97, 114, 687, 485, "restored while minimized");
  DestroyWindow(hwnd);
  EXPECT_EQ(display->destroyed, std::vector<HWND>{hwnd});
}

// The host's input and requests, as the window layer turns them into its own.
TEST_F(DisplayViews, HostInputBecomesMessagesAndPlaces) {
  platform::display::DisplayClient& client = *TheDisplayClient();
  ClearRecord();
  RecordOnly({WM_LBUTTONDOWN, WM_SYSCOMMAND});
  // Pixel (3, 30) of the shown part is client point (3, 11), below the 19 of the menu bar.
  EXPECT_TRUE(client.Mouse(hwnd, POINT{3, 30}, MouseButton::kLeft, true));
  PumpWaiting();
  ExpectSequence({{WM_LBUTTONDOWN, kPosted | kLParam, 0, MAKELPARAM(3, 11)}}, hwnd,
                 "a click on the host window");

  ClearRecord();
  EXPECT_TRUE(client.Command(hwnd, HostCommand::kMinimize));
  PumpWaiting();
  EXPECT_FALSE(IsIconic(hwnd)) << "not before the host has kept it minimized for a moment";
  platform::user::AdvanceClock(200);
  PumpWaiting();
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_FALSE(client.Command(hwnd, HostCommand::kMinimize)) << "already minimized";
  EXPECT_FALSE(client.Sized(hwnd, SIZE{100, 100})) << "a minimized window keeps its size";
  EXPECT_TRUE(client.Command(hwnd, HostCommand::kRestore));
  PumpWaiting();
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_FALSE(client.Command(hwnd, HostCommand::kRestore)) << "already restored";
  ExpectSequence({{WM_SYSCOMMAND, kPosted | kWParam, SC_MINIMIZE},
                  {WM_SYSCOMMAND, kPosted | kWParam, SC_RESTORE}},
                 hwnd, "the host's minimize and restore");

  // The shown part moved to (200, 100) and sized to 300 x 200: the frame and caption go around it.
  client.Moved(hwnd, POINT{200, 100});
  ExpectRect(WindowRect(hwnd), 195, 76, 651, 316, "moved by the host");
  client.Sized(hwnd, SIZE{300, 200});
  ExpectRect(WindowRect(hwnd), 195, 76, 505, 305, "sized by the host");
  ExpectRect(display->view.shown, 200, 100, 500, 300, "the view after both");

  HWND other = MakeRecorderWindow(300, 300, 100, 100);
  ShowWindow(other, SW_SHOWNORMAL);
  PumpWaiting();
  EXPECT_EQ(GetActiveWindow(), other);
  client.FocusGained(hwnd);
  EXPECT_EQ(GetActiveWindow(), hwnd) << "the host window the user clicked into";
  EnableWindow(other, FALSE);
  client.FocusGained(other);
  EXPECT_EQ(GetActiveWindow(), hwnd) << "a disabled window is not activated";

  ClearRecord();
  EXPECT_TRUE(client.Command(hwnd, HostCommand::kClose));
  PumpWaiting();
  ExpectSequence({{WM_SYSCOMMAND, kPosted | kWParam, SC_CLOSE}}, hwnd, "the host's close");
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(client.Command(hwnd, HostCommand::kClose)) << "a window that is gone";
  EXPECT_FALSE(client.Mouse(hwnd, POINT{3, 30}, MouseButton::kLeft, true));
}

// What the host says of a window in one breath, before the program reads its queue: the window
// layer's rectangle follows the host where the window is at its normal place, and traces no
// minimize, size or place that the user never saw.
TEST(HostPlacement, TheLayerFollowsTheHostWithoutPlacesThatNeverWere) {
  enum Kind { kCommand, kMoved, kSized, kLater };  // kLater: the program reads its queue, x ms on
  struct Step {
    Kind kind;
    HostCommand command;
    LONG x, y;
  };
  const HostCommand none = HostCommand::kClose;
  struct Case {
    const char* what;
    int show;  // how the window stands before
    std::vector<Step> steps;
    std::vector<std::string> windowLines;  // traced after the steps
    bool iconic, zoomed;
  } cases[] = {
      {"a window manager takes the window over: hidden, shown, moved into its frame",
       SW_SHOWNORMAL,
       {{kCommand, HostCommand::kMinimize, 0, 0},
        {kCommand, HostCommand::kRestore, 0, 0},
        {kMoved, none, 98, 134}},
       {"93 110 549 350"},
       false,
       false},
      {"the same, with the program reading its queue in between",
       SW_SHOWNORMAL,
       {{kCommand, HostCommand::kMinimize, 0, 0},
        {kLater, none, 20, 0},
        {kCommand, HostCommand::kRestore, 0, 0},
        {kLater, none, 20, 0},
        {kMoved, none, 98, 134}},
       {"93 110 549 350"},
       false,
       false},
      {"minimized by the host, and it stays so",
       SW_SHOWNORMAL,
       {{kCommand, HostCommand::kMinimize, 0, 0}, {kLater, none, 200, 0}},
       {"21 416 53 448"},
       true,
       false},
      {"un-maximized by the host: restored, then the restored place and size come",
       SW_SHOWMAXIMIZED,
       {{kCommand, HostCommand::kRestore, 0, 0}, {kMoved, none, 97, 114}, {kSized, none, 446, 211}},
       {"92 90 548 330"},
       false,
       false},
      {"maximized by the host: the screen's size comes after",
       SW_SHOWNORMAL,
       {{kCommand, HostCommand::kMaximize, 0, 0}, {kMoved, none, 0, 0}, {kSized, none, 640, 461}},
       {"-5 -5 645 485"},
       false,
       true},
      {"a minimized window the host moves stays at its icon's place",
       SW_SHOWMINIMIZED,
       {{kMoved, none, 300, 300}},
       {},
       true,
       false},
      {"moved and sized at its normal place, the layer follows",
       SW_SHOWNORMAL,
       {{kMoved, none, 200, 100}, {kSized, none, 300, 200}},
       {"195 76 651 316", "195 76 505 305"},
       false,
       false},
  };
  for (const Case& c : cases) {
    platform::user::ResetForTest();
    RegisterRecorder(true);
    HWND hwnd = MakeRecorderWindow(92, 90, 456, 240);
    ShowWindow(hwnd, c.show);
    PumpWaiting();
    test_support::TraceFile trace;
    platform::display::DisplayClient& client = *TheDisplayClient();
    for (const Step& step : c.steps) {
      if (step.kind == kCommand)
        client.Command(hwnd, step.command);
      else if (step.kind == kMoved)
        client.Moved(hwnd, POINT{step.x, step.y});
      else if (step.kind == kLater)
        PumpWaiting(), platform::user::AdvanceClock(static_cast<DWORD>(step.x)), PumpWaiting();
      else
        client.Sized(hwnd, SIZE{step.x, step.y});
    }
    PumpWaiting();
    std::vector<std::string> lines;
    for (const auto& f : trace.Lines("window"))
      lines.push_back(f[1] + " " + f[2] + " " + f[3] + " " + f[4]);
    EXPECT_EQ(lines, c.windowLines) << c.what;
    EXPECT_EQ(IsIconic(hwnd) != FALSE, c.iconic) << c.what;
    EXPECT_EQ(IsZoomed(hwnd) != FALSE, c.zoomed) << c.what;
  }
  platform::user::ResetForTest();
}

// The open menu is told with its window, its place under its bar item and its pixels; closed,
// the display is told so.
// A window it owns is shown as its box: the owner named, without the boxes it lacks; a press on
// the owner that waits for it, or the keyboard given to that owner, brings the box to the front.
TEST_F(DisplayViews, AnOwnedBoxNamesItsOwnerAndTakesWhatGoesToItsWaitingOwner) {
  platform::display::DisplayClient& client = *TheDisplayClient();
  HWND box = CreateWindow("Recorder", "Box", WS_POPUP | WS_CAPTION | WS_SYSMENU, 150, 150, 200, 100,
                          hwnd, nullptr, nullptr, nullptr);
  ShowWindow(box, SW_SHOWNORMAL);
  PumpWaiting();
  const WindowView& boxView = display->views[box];
  EXPECT_EQ(boxView.owner, hwnd);
  EXPECT_FALSE(boxView.minimizeBox);
  EXPECT_FALSE(boxView.maximizeBox);
  EXPECT_TRUE(boxView.active);
  const WindowView& mainView = display->views[hwnd];
  EXPECT_EQ(mainView.owner, nullptr);
  EXPECT_TRUE(mainView.minimizeBox);
  EXPECT_TRUE(mainView.maximizeBox);
  EXPECT_FALSE(mainView.active) << "told when the box took the activation";

  EnableWindow(hwnd, FALSE);
  SetActiveWindow(hwnd);
  ASSERT_EQ(GetActiveWindow(), hwnd);
  ClearRecord();
  RecordOnly({WM_LBUTTONDOWN});
  client.Mouse(hwnd, POINT{3, 30}, MouseButton::kLeft, true);
  PumpWaiting();
  EXPECT_EQ(GetActiveWindow(), box) << "a press on the waiting owner";
  ExpectSequence({}, hwnd, "the disabled owner takes no click");
  SetActiveWindow(hwnd);
  client.FocusGained(hwnd);
  EXPECT_EQ(GetActiveWindow(), box) << "the keyboard given to the waiting owner";

  // Keys typed under another layout keep the character the host gave them.
  SetFocus(box);
  ClearRecord();
  RecordOnly({WM_CHAR});
  EXPECT_TRUE(client.TypedKey('7', '/'));
  EXPECT_TRUE(client.TypedKey(0, 0xE4));
  PumpWaiting();
  ExpectSequence({{WM_CHAR, kPosted | kWParam, '/'}, {WM_CHAR, kPosted | kWParam, 0xE4}}, box,
                 "Shift+7 of a German keyboard, then a key the virtual keys do not name");
  DestroyWindow(box);
}

TEST_F(DisplayViews, TheOpenMenuIsToldWhereAndWhat) {
  RunScript("key Alt+F\nkey Escape\nkey Escape");
  const std::vector<MenuView>& menus = display->menus;
  ASSERT_GE(menus.size(), 2u);
  const MenuView& open = menus.front();
  EXPECT_TRUE(open.open);
  EXPECT_EQ(open.window, hwnd);
  EXPECT_EQ(open.at.x, display->view.shown.left) << "under the first bar item";
  EXPECT_GT(open.at.y, display->view.shown.top);
  EXPECT_GT(open.picture.width, 20);
  EXPECT_GT(open.picture.height, 18);
  EXPECT_EQ(open.picture.stride, open.picture.width);
  EXPECT_FALSE(menus.back().open);
}

}  // namespace

// Message sequences of creating, showing, sizing and painting a window.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "tests/platform/user/message_recorder.h"

using namespace user_test;

namespace {

// These tests pin down which messages a window gets, in what order, and whether they are sent
// during the call or posted to the queue. They clear the record, make one call and compare, then
// pump and compare again where something is left for later. The geometry tests check the frame,
// caption and menu sizes on which the expected WM_SIZE and WM_MOVE values rest. The painting tests
// build on this fixture with a window that is already shown and painted.
class WindowSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::user::ResetForTest();
    RegisterRecorder();
  }
};

TEST_F(WindowSequence, CreationIsHandledBeforeCreateWindowReturns) {
  HWND hwnd = MakeRecorderWindow();
  ASSERT_NE(hwnd, nullptr);
  // The window is 456 by 240 at (92, 90). Frames of 5, a caption of 19 and a menu bar of 19 leave
  // a client area of 446 by 192, whose corner lies at (92 + 5, 90 + 5 + 19 + 19) = (97, 133).
  ExpectSequence({{WM_GETMINMAXINFO},
                  {WM_NCCREATE},
                  {WM_NCCALCSIZE},
                  {WM_CREATE},
                  {WM_SIZE, kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(446, 192)},
                  {WM_MOVE, kLParam, 0, MAKELPARAM(97, 133)}},
                 hwnd, "CreateWindow");
  EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST_F(WindowSequence, ShowingActivatesFocusesAndPaintsLater) {
  HWND hwnd = MakeRecorderWindow();
  ClearRecord();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // The background is erased during the call, but WM_PAINT is not sent: it waits for the queue to
  // be read, as the second check shows.
  ExpectSequence({{WM_SHOWWINDOW, kWParam, TRUE},
                  {WM_WINDOWPOSCHANGING},
                  {WM_NCPAINT},
                  {WM_ERASEBKGND},
                  {WM_NCACTIVATE, kWParam, TRUE},
                  {WM_ACTIVATE, kWParam, WA_ACTIVE},
                  {WM_SETFOCUS},
                  {WM_WINDOWPOSCHANGED}},
                 hwnd, "ShowWindow");
  EXPECT_EQ(GetFocus(), hwnd);
  EXPECT_EQ(GetActiveWindow(), hwnd);
  ClearRecord();
  PumpWaiting();
  ExpectSequence({{WM_PAINT, kPosted}}, hwnd, "queue after showing");
}

TEST_F(WindowSequence, SizingSendsTheSizeTypes) {
  HWND hwnd = MakeRecorderWindow();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  PumpWaiting();
  struct Case {
    const char* what;
    int command;
    WPARAM sizeType;
  } cases[] = {
      {"minimize", SW_MINIMIZE, SIZE_MINIMIZED},
      {"restore from minimized", SW_RESTORE, SIZE_RESTORED},
      {"maximize", SW_SHOWMAXIMIZED, SIZE_MAXIMIZED},
      {"restore from maximized", SW_RESTORE, SIZE_RESTORED},
  };
  // Leaves out the activation and painting messages, so each case compares the size type alone.
  RecordOnly({WM_SIZE});
  // The order of the cases matters, since each starts from the state the one before it left: both
  // restores need the minimize or maximize ahead of them.
  for (const Case& c : cases) {
    ClearRecord();
    ShowWindow(hwnd, c.command);
    ExpectSequence({{WM_SIZE, kWParam, c.sizeType}}, hwnd, c.what);
  }
  // After two round trips the window must be back at its first place and size.
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 92);
  EXPECT_EQ(r.top, 90);
  EXPECT_EQ(r.right - r.left, 456);
  EXPECT_EQ(r.bottom - r.top, 240);
  // An empty list lifts the filter, so the next check sees the other messages too.
  RecordOnly({});
  ClearRecord();
  // Only the height changes, so no WM_MOVE is expected. The client height is 300 less 48 for
  // frames, caption and menu, which is 252.
  MoveWindow(hwnd, 92, 90, 456, 300, TRUE);
  ExpectSequence({{WM_WINDOWPOSCHANGING},
                  {WM_NCPAINT},
                  {WM_ERASEBKGND},
                  {WM_WINDOWPOSCHANGED},
                  {WM_SIZE, kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(446, 252)}},
                 hwnd, "MoveWindow to a new height");
}

// The window and client rectangles relate as on Windows 3.1 for each kind of window.
TEST(WindowGeometry, ClientRectangleLeavesTheNonClientArea) {
  platform::user::ResetForTest();
  RegisterRecorder(false);
  struct Case {
    const char* what;
    DWORD style;
    DWORD exStyle;
    int dx, top, bottom;  // frame each side, top and bottom non-client heights
  } cases[] = {
      {"overlapped", WS_OVERLAPPEDWINDOW, 0, 5, 24, 5},
      {"popup with caption and modal frame", WS_POPUP | WS_CAPTION | WS_SYSMENU,
       WS_EX_DLGMODALFRAME, 4, 23, 4},
      {"popup with border", WS_POPUP | WS_BORDER, 0, 1, 1, 1},
      {"plain popup", WS_POPUP, 0, 0, 0, 0},
  };
  // For the overlapped window the client area is 200 - 10 = 190 wide and 150 - 24 - 5 = 121 high,
  // with its corner at (15, 44) on the screen.
  for (const Case& c : cases) {
    HWND hwnd = CreateWindowEx(c.exStyle, "Recorder", "", c.style, 10, 20, 200, 150, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr) << c.what;
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 200 - 2 * c.dx) << c.what;
    EXPECT_EQ(client.bottom, 150 - c.top - c.bottom) << c.what;
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.x, 10 + c.dx) << c.what;
    EXPECT_EQ(origin.y, 20 + c.top) << c.what;
    RECT adjusted = client;
    // AdjustWindowRect takes no extended style, so it cannot know of the modal frame. For the
    // other cases it must turn the client size back into 200 by 150.
    if (c.exStyle == 0) {
      AdjustWindowRect(&adjusted, c.style, FALSE);
      EXPECT_EQ(adjusted.right - adjusted.left, 200) << c.what;
      EXPECT_EQ(adjusted.bottom - adjusted.top, 150) << c.what;
    }
    DestroyWindow(hwnd);
  }
}

TEST(WindowGeometry, MenuBarTakesNineteenRows) {
  platform::user::ResetForTest();
  RegisterRecorder(true);
  HWND hwnd = MakeRecorderWindow();
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 446);
  // Frame, caption, menu bar and frame again, from top to bottom: 192 rows are left.
  EXPECT_EQ(client.bottom, 240 - 5 - 19 - 19 - 5);
  // The way back: the client size with a menu must give the full 456 by 240.
  RECT r = {0, 0, 446, 192};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
  EXPECT_EQ(r.right - r.left, 456);
  EXPECT_EQ(r.bottom - r.top, 240);
}

// Starts each test with a window that has had its first paint and with an empty record. Without
// the pump in SetUp, the paint still due from showing would join the test's own invalidation.
class PaintSequence : public WindowSequence {
 protected:
  void SetUp() override {
    WindowSequence::SetUp();
    hwnd = MakeRecorderWindow();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    PumpWaiting();
    ClearRecord();
  }
  HWND hwnd = nullptr;
};

TEST_F(PaintSequence, InvalidatingWithErasingErasesInsideBeginPaint) {
  RECT row = {0, 40, 446, 56};
  InvalidateRect(hwnd, &row, TRUE);
  // UpdateWindow sends WM_PAINT straight to the procedure, so the record shows it as sent, not
  // posted.
  UpdateWindow(hwnd);
  ExpectSequence({{WM_PAINT}, {WM_ERASEBKGND}}, hwnd, "UpdateWindow after an erasing invalidation");
  ASSERT_EQ(Record().size(), 2u);
  EXPECT_EQ(Record()[1].depth, 1) << "the erase comes from BeginPaint inside WM_PAINT";
}

TEST_F(PaintSequence, InvalidatingWithoutErasingPaintsOnly) {
  RECT row = {0, 40, 446, 56};
  InvalidateRect(hwnd, &row, FALSE);
  UpdateWindow(hwnd);
  ExpectSequence({{WM_PAINT}}, hwnd, "UpdateWindow after a plain invalidation");
  ClearRecord();
  // The paint before this left nothing invalid, so a second update has nothing to send.
  UpdateWindow(hwnd);
  ExpectSequence({}, hwnd, "UpdateWindow with nothing invalid");
}

// The update region is the clip region of the paint: two rows invalidated apart leave the rows
// between them alone.
TEST_F(PaintSequence, BeginPaintClipsToTheUpdateRegion) {
  struct Seen {
    RECT paint;
    BOOL inFirst, between, inSecond;
  };
  // Static, because the hook below captures nothing and still has to hand its findings to the
  // test.
  static Seen seen;
  // The hook takes the paint over, so it must call BeginPaint and EndPaint itself; without them
  // the region would stay invalid.
  SetHook([](HWND h, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message != WM_PAINT)
      return false;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    seen.paint = ps.rcPaint;
    // The probes lie in rows 45 to 50, 70 to 80 and 105 to 110. The invalid rows are 40 to 56 and
    // 100 to 116, so only the middle probe falls in the gap.
    RECT a = {10, 45, 20, 50}, b = {10, 70, 20, 80}, c = {10, 105, 20, 110};
    seen.inFirst = RectVisible(hdc, &a);
    seen.between = RectVisible(hdc, &b);
    seen.inSecond = RectVisible(hdc, &c);
    EndPaint(h, &ps);
    return true;
  });
  RECT first = {0, 40, 446, 56}, second = {0, 100, 446, 116};
  InvalidateRect(hwnd, &first, FALSE);
  InvalidateRect(hwnd, &second, FALSE);
  PumpWaiting();
  ExpectSequence({{WM_PAINT, kPosted}}, hwnd, "one paint for two rectangles");
  // The paint rectangle is the box around both strips, 40 to 116, and includes the gap. Only the
  // clip region tells the gap apart.
  EXPECT_EQ(seen.paint.top, 40);
  EXPECT_EQ(seen.paint.bottom, 116);
  EXPECT_TRUE(seen.inFirst);
  EXPECT_FALSE(seen.between);
  EXPECT_TRUE(seen.inSecond);
  // EndPaint gave back the device context that BeginPaint handed out.
  EXPECT_EQ(platform::gdi::LiveDeviceContexts(), 0);
}

TEST_F(PaintSequence, PostedMessagesComeBeforeTheQuit) {
  // Asked for first but delivered after both posted messages, and the paint comes later still. The
  // exit code 3 arrives in wParam.
  PostQuitMessage(3);
  PostMessage(hwnd, WM_USER + 1, 1, 0);
  PostMessage(hwnd, WM_USER + 2, 2, 0);
  InvalidateRect(hwnd, nullptr, FALSE);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 1);
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 2);
  // GetMessage answers FALSE for WM_QUIT, though it fills in the message all the same.
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  // The quit is taken once; the pending paint is still there.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
}

TEST_F(PaintSequence, DestroyingSendsDestroyThenNcDestroy) {
  DestroyWindow(hwnd);
  // The window is hidden and deactivated and loses the focus before WM_DESTROY; WM_NCDESTROY is
  // the last message it gets.
  ExpectSequence({{WM_WINDOWPOSCHANGING},
                  {WM_WINDOWPOSCHANGED},
                  {WM_NCACTIVATE, kWParam, FALSE},
                  {WM_ACTIVATE, kWParam, WA_INACTIVE},
                  {WM_KILLFOCUS},
                  {WM_DESTROY},
                  {WM_NCDESTROY}},
                 hwnd, "DestroyWindow");
  EXPECT_FALSE(IsWindow(hwnd));
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0)) << "the recorder posts the quit on WM_DESTROY";
}

}  // namespace

namespace {

// The caption buttons with the mouse, and the icon's system menu from the keyboard.
TEST_F(WindowSequence, CaptionButtonsAndTheIconMenu) {
  HWND hwnd = MakeRecorderWindow();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  PumpWaiting();
  RecordOnly({WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_SIZE});
  ClearRecord();
  // The window spans 92..548 across and 90.. down: the maximize button is the last 18 pixels
  // inside the frame, the minimize button the 18 before; the caption rows are 95 to 112.
  RunScript("click 520 100\nclick 37 440\nkey R\nclick 535 100\nwait 10");
  // The buttons send WM_SYSCOMMAND from within the handling of the click, while the icon's menu
  // posts it. The click on the icon counts as one on a caption.
  ExpectSequence({{WM_NCLBUTTONDOWN, kPosted | kWParam, static_cast<WPARAM>(HTMINBUTTON)},
                  {WM_SYSCOMMAND, kWParam, SC_MINIMIZE},
                  {WM_SIZE, kWParam, SIZE_MINIMIZED},
                  {WM_NCLBUTTONDOWN, kPosted | kWParam, static_cast<WPARAM>(HTCAPTION)},
                  {WM_SYSCOMMAND, kPosted | kWParam, SC_RESTORE},
                  {WM_SIZE, kWParam, SIZE_RESTORED},
                  {WM_NCLBUTTONDOWN, kPosted | kWParam, static_cast<WPARAM>(HTMAXBUTTON)},
                  {WM_SYSCOMMAND, kWParam, SC_MAXIMIZE},
                  {WM_SIZE, kWParam, SIZE_MAXIMIZED}},
                 hwnd, "minimize button, icon menu Restore, maximize button");
}

}  // namespace

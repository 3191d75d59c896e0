// Child windows, as a dialog's controls will be: placement in the parent's client area, ids,
// order, focus, clipping and clicks.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "tests/platform/user/message_recorder.h"

using namespace user_test;

namespace {

// Each test starts with a shown parent at 100,100 and two children, 80 by 24, at 10,10 and 10,50
// of its client area. Only the first child has a border.
class ChildWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::user::ResetForTest();
    RegisterRecorder(false);
    parent = MakeRecorderWindow(100, 100, 300, 200,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN);
    ShowWindow(parent, SW_SHOWNORMAL);
    first = CreateWindow("Recorder", "first", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 80, 24,
                         parent, reinterpret_cast<HMENU>(101), nullptr, nullptr);
    second = CreateWindow("Recorder", "second", WS_CHILD | WS_VISIBLE, 10, 50, 80, 24, parent,
                          reinterpret_cast<HMENU>(102), nullptr, nullptr);
    // Creating and showing the windows leaves messages behind. They are pumped and then cleared,
    // so that a test records only what it causes itself.
    PumpWaiting();
    ClearRecord();
  }
  HWND parent = nullptr, first = nullptr, second = nullptr;
};

TEST_F(ChildWindows, IdsOrderAndCoordinates) {
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetDlgItem(parent, 101), first);
  EXPECT_EQ(GetDlgItem(parent, 102), second);
  EXPECT_EQ(GetDlgCtrlID(second), 102);
  // The siblings are walked in the order of their creation: the first child heads the list and the
  // second ends it.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
  EXPECT_EQ(GetParent(first), parent);
  EXPECT_TRUE(IsChild(parent, second));
  RECT r;
  GetWindowRect(first, &r);
  // The parent's client area starts 1 + 19 below its top-left corner (border and caption).
  EXPECT_EQ(r.left, 100 + 1 + 10);
  EXPECT_EQ(r.top, 100 + 1 + 19 + 10);
  // A client rectangle starts at 0,0, so its right edge is its width: 80 less one border line on
  // each side is 78.
  GetClientRect(first, &r);
  EXPECT_EQ(r.right, 78) << "a bordered child's client area lies inside its border";
}

TEST_F(ChildWindows, FocusMovesBetweenChildren) {
  SetFocus(first);
  // Setting up the focus records messages of its own, which would otherwise stand before the ones
  // expected below.
  ClearRecord();
  EXPECT_EQ(SetFocus(second), first);
  ExpectSequence({{WM_KILLFOCUS}}, first, "the child losing the focus");
  ExpectSequence({{WM_SETFOCUS}}, second, "the child getting it");
  EnableWindow(second, FALSE);
  EXPECT_EQ(GetFocus(), nullptr) << "disabling the focus window takes the focus away";
}

TEST_F(ChildWindows, ParentThatClipsChildrenDoesNotDrawOverThem) {
  HDC hdc = GetDC(parent);
  // The first child covers 10 to 90 across and 10 to 34 down, so 20,20 is cut out of the parent's
  // drawing area, while 200,20 lies to the right of both children.
  EXPECT_FALSE(PtVisible(hdc, 20, 20)) << "inside the first child";
  EXPECT_TRUE(PtVisible(hdc, 200, 20));
  ReleaseDC(parent, hdc);
  hdc = GetDC(first);
  EXPECT_TRUE(PtVisible(hdc, 5, 5));
  // The first child's client area is 78 wide, so x = 85 is outside it.
  EXPECT_FALSE(PtVisible(hdc, 85, 5)) << "a child draws only inside its own client area";
  ReleaseDC(first, hdc);
  // Both contexts were released above, so a count other than 0 means that one was left open.
  EXPECT_EQ(platform::gdi::LiveDeviceContexts(), 0);
}

TEST_F(ChildWindows, ClicksReachTheChildInItsOwnCoordinates) {
  RecordOnly({WM_LBUTTONDOWN});
  RECT r;
  GetWindowRect(second, &r);
  // The second child has no border, so its window corner is also its client origin, and a click 5
  // across and 7 down from it must arrive as 5,7.
  platform::user::InjectClick(r.left + 5, r.top + 7);
  PumpWaiting();
  ExpectSequence({{WM_LBUTTONDOWN, kPosted | kLParam, 0, MAKELPARAM(5, 7)}}, second,
                 "a click on the second child");
  ExpectSequence({}, parent, "the parent under it");
}

TEST_F(ChildWindows, InvalidatingAChildPaintsTheChildOnly) {
  RecordOnly({WM_PAINT});
  InvalidateRect(second, nullptr, TRUE);
  PumpWaiting();
  ExpectSequence({{WM_PAINT, kPosted}}, second, "the child");
  ExpectSequence({}, parent, "the parent");
}

TEST_F(ChildWindows, AParentRepaintedOverItsChildrenHasTheirFramesRepaintedToo) {
  // This parent lacks WS_CLIPCHILDREN, unlike the fixture's, so painting it draws over its
  // children and they must be painted again.
  HWND plain = MakeRecorderWindow(100, 100, 300, 200, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  ShowWindow(plain, SW_SHOWNORMAL);
  HWND bordered = CreateWindow("Recorder", "bordered", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10,
                               80, 24, plain, reinterpret_cast<HMENU>(101), nullptr, nullptr);
  HWND bare = CreateWindow("Recorder", "bare", WS_CHILD | WS_VISIBLE, 10, 50, 80, 24, plain,
                           reinterpret_cast<HMENU>(102), nullptr, nullptr);
  PumpWaiting();
  RecordOnly({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND});
  struct Case {
    const char* what;
    HWND parent;
    RECT rect;  // in the parent's client area
    std::vector<Expected> bordered, bare;
  };
  const std::vector<Expected> nothing;
  // The bordered child's frame begins at row 10 and its client area at row 11, so the strip from
  // 10 to 11 touches only its frame and misses the bare child at row 50. Both children end at x =
  // 90, well short of the strip that starts at 200. The bare child has no frame, so no WM_NCPAINT
  // is expected for it.
  const Case cases[] = {
      {"the whole parent",
       plain,
       {0, 0, 300, 200},
       {{WM_PAINT, kPosted}, {WM_NCPAINT}, {WM_ERASEBKGND}},
       {{WM_PAINT, kPosted}, {WM_ERASEBKGND}}},
      // The row of the bordered child's top line, above its client area: the frame alone.
      {"its top line only", plain, {0, 10, 300, 11}, {{WM_PAINT, kPosted}, {WM_NCPAINT}}, nothing},
      {"beside it", plain, {200, 0, 300, 200}, nothing, nothing},
      {"a parent that clips its children", parent, {0, 0, 300, 200}, nothing, nothing},
  };
  for (const Case& c : cases) {
    ClearRecord();
    InvalidateRect(c.parent, &c.rect, TRUE);
    PumpWaiting();
    // The fixture's children have the same places and borders as the two made here, so they stand
    // in for them when the case invalidates the fixture's parent.
    ExpectSequence(c.bordered, c.parent == plain ? bordered : first, c.what);
    ExpectSequence(c.bare, c.parent == plain ? bare : second, c.what);
  }
}

TEST_F(ChildWindows, DestroyingTheParentDestroysTheChildren) {
  RecordOnly({WM_DESTROY, WM_NCDESTROY});
  DestroyWindow(parent);
  // Nothing is pumped first, because the messages must all have come by the time DestroyWindow
  // returns. The null window takes in parent and children together, which lets their order be
  // checked.
  ExpectSequence({{WM_DESTROY, kSent},
                  {WM_DESTROY},
                  {WM_NCDESTROY},
                  {WM_DESTROY},
                  {WM_NCDESTROY},
                  {WM_NCDESTROY}},
                 nullptr, "parent first, then each child, then the parent's last message");
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
}

}  // namespace

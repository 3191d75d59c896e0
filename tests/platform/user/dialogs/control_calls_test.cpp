// The calls that reach controls by id, on a modeless dialog driven from code: texts with their
// maximum count, selections, check marks, scroll ranges and positions, dialog units.
#include <cstring>

#include "platform/kernel.h"
#include "resources/kova_resources.h"
#include "tests/platform/user/dialogs/dialog_walk.h"

namespace dialog_test {
namespace {

class ControlCalls : public DialogWalk {
 protected:
  HWND Open(int id) {
    Probe& p = TheProbe();
    p.templateId = id;
    p.modeless = true;
    instance_ = MakeProcInstance(reinterpret_cast<FARPROC>(TestDialogProc), nullptr);
    HWND dialog =
        CreateDialog(resources::RegisterKovaResources(), MAKEINTRESOURCE(id), p.owner, instance_);
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  void TearDown() override {
    if (IsWindow(TheProbe().dialog))
      DestroyWindow(TheProbe().dialog);
    FreeProcInstance(instance_);
    EXPECT_EQ(platform::user::LiveDialogs(), 0);
    DialogWalk::TearDown();
  }
  FARPROC instance_ = nullptr;
};

TEST_F(ControlCalls, GetDlgItemTextCopiesAtMostTheCountLessOne) {
  HWND dialog = Open(200);
  ASSERT_TRUE(SetDlgItemText(dialog, 127, "12345"));
  struct Case {
    int maxCount;
    const char* text;
    int answer;
  };
  const Case cases[] = {
      {6, "12345", 5},  // room for all and the terminator
      {5, "1234", 4},   // one short: cut
      {1, "", 0},       // room for the terminator only
  };
  for (const Case& c : cases) {
    char buffer[16];
    std::memset(buffer, 0xAA, sizeof buffer);
    EXPECT_EQ(GetDlgItemText(dialog, 127, buffer, c.maxCount), c.answer) << c.maxCount;
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(static_cast<unsigned char>(buffer[c.maxCount]), 0xAA) << "wrote past the count";
  }
  char buffer[4] = "xyz";
  EXPECT_EQ(GetDlgItemText(dialog, 999, buffer, 4), 0);  // no such control
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(SetDlgItemText(dialog, 999, "1"));
}

TEST_F(ControlCalls, SelectionsAndTheLimitOfAnEdit) {
  HWND dialog = Open(200);
  SetDlgItemText(dialog, 127, "abcdef");
  struct Case {
    WORD start, end;
    WORD gotStart, gotEnd;
  };
  const Case cases[] = {
      {0, 0x7FFF, 0, 6},  // the whole text
      {0, 0xFFFF, 0, 6},  // -1 as the end: to the end too
      {2, 4, 2, 4},       // a part
      {5, 1, 1, 5},       // given backwards
      {3, 99, 3, 6},      // an end past the text
      {0xFFFF, 0, 6, 6},  // no selection: the caret stays where the last one ended
  };
  for (const Case& c : cases) {
    SendDlgItemMessage(dialog, 127, EM_SETSEL, 0, MAKELPARAM(c.start, c.end));
    const auto sel = static_cast<uintptr_t>(SendDlgItemMessage(dialog, 127, EM_GETSEL, 0, 0));
    EXPECT_EQ(LOWORD_P(sel), c.gotStart) << c.start << "," << c.end;
    EXPECT_EQ(HIWORD_P(sel), c.gotEnd) << c.start << "," << c.end;
  }
  // The limit holds typing back, not SetDlgItemText.
  SendDlgItemMessage(dialog, 127, EM_LIMITTEXT, 2, 0);
  SetDlgItemText(dialog, 127, "12345");
  char text[8];
  GetDlgItemText(dialog, 127, text, sizeof text);
  EXPECT_STREQ(text, "12345");
}

TEST_F(ControlCalls, CheckRadioButtonChecksOneAndClearsTheRange) {
  HWND dialog = Open(200);
  EXPECT_TRUE(CheckRadioButton(dialog, 102, 125, 102));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 102), 1u);
  EXPECT_TRUE(CheckRadioButton(dialog, 102, 125, 125));
  for (int id = 102; id <= 124; ++id) EXPECT_EQ(IsDlgButtonChecked(dialog, id), 0u) << id;
  EXPECT_EQ(IsDlgButtonChecked(dialog, 125), 1u);
  // Outside the range nothing changes.
  EXPECT_TRUE(CheckRadioButton(dialog, 102, 110, 103));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 125), 1u);
  EXPECT_TRUE(CheckDlgButton(dialog, 125, BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 125), 0u);
  // Push buttons and statics carry no check.
  CheckDlgButton(dialog, 1, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 999), 0u);
}

TEST_F(ControlCalls, ScrollRangeAndPosition) {
  HWND dialog = Open(100);
  HWND bar = GetDlgItem(dialog, 102);
  SetScrollRange(bar, SB_CTL, 1, 60, FALSE);
  int low = 0, high = 0;
  GetScrollRange(bar, SB_CTL, &low, &high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 60);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);  // the old position 0 came into the range
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 25, TRUE), 1);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 25);
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 99, TRUE), 25);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 60);
  SetScrollPos(bar, SB_CTL, -5, FALSE);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);
  // A window's own scroll bars, and windows that are not scroll bars, are not served.
  EXPECT_EQ(SetScrollPos(bar, SB_HORZ, 5, FALSE), 0);
  EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, 101), SB_CTL), 0);
}

TEST_F(ControlCalls, NextDialogControlMovesOverTabStops) {
  HWND dialog = Open(100);
  ASSERT_EQ(GetDlgCtrlID(GetFocus()), 101);
  SendMessage(dialog, WM_NEXTDLGCTL, 0, FALSE);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 2);
  SendMessage(dialog, WM_NEXTDLGCTL, 1, FALSE);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 101);
  SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 1)), TRUE);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1);
  // Backwards from the first tab stop wraps to the last one.
  EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 101), TRUE), GetDlgItem(dialog, 1));
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), GetDlgItem(dialog, 1));
  // A disabled tab stop is passed over.
  EnableWindow(GetDlgItem(dialog, 2), FALSE);
  EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 101), FALSE), GetDlgItem(dialog, 1));
}

TEST_F(ControlCalls, DialogUnitsFollowTheDialogFont) {
  HWND dialog = Open(200);
  RECT box = {0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog, &box));
  const int cx = box.right, cy = box.bottom;  // the base units
  EXPECT_GT(cx, 0);
  // The font's height is one vertical base unit, 8 dialog units.
  HDC dc = GetDC(dialog);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(dialog, WM_GETFONT, 0, 0)));
  TEXTMETRIC tm = {};
  GetTextMetrics(dc, &tm);
  ReleaseDC(dialog, dc);
  EXPECT_EQ(cy, tm.tmHeight);
  // Every control sits where its template puts it: the free-space edit at 75,15 32x12.
  RECT edit;
  GetWindowRect(GetDlgItem(dialog, 127), &edit);
  POINT origin = {0, 0};
  ClientToScreen(dialog, &origin);
  EXPECT_EQ(edit.left - origin.x, 75 * cx / 4);
  EXPECT_EQ(edit.top - origin.y, 15 * cy / 8);
  EXPECT_EQ(edit.right - edit.left, 32 * cx / 4);
  EXPECT_EQ(edit.bottom - edit.top, 12 * cy / 8);
  // And the client area is the template's size.
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 236 * cx / 4);
  EXPECT_EQ(client.bottom, 145 * cy / 8);
}

TEST_F(ControlCalls, AnInitAnswerOfFalseLeavesTheFocusToTheProcedure) {
  TheProbe().hook = [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* answer) {
    if (message != WM_INITDIALOG)
      return false;
    SetFocus(GetDlgItem(hwnd, 129));
    *answer = FALSE;
    return true;
  };
  Open(200);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 129);
}

TEST_F(ControlCalls, TheDialogKeepsItsFocusAcrossActivation) {
  HWND dialog = Open(200);
  SetFocus(GetDlgItem(dialog, 129));
  SetActiveWindow(TheProbe().owner);
  EXPECT_FALSE(IsChild(dialog, GetFocus()));
  SetActiveWindow(dialog);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 129);
}

}  // namespace
}  // namespace dialog_test

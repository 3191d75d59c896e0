// The calls that reach controls by id, on a modeless dialog driven from code: texts with their
// maximum count, selections, check marks, scroll ranges and positions, dialog units.
#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"
#include "resources/kova_resources.h"
#include "resources/resource_ids.h"
#include "tests/dialogs/dialog_walk.h"

namespace dialog_test {
namespace {

constexpr int kNoSuchControl = 999;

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

TEST_F(ControlCalls, AnEditTakesWhatItsLimitAsksAndSaysWhenTypingGoesPast) {
  HWND dialog = Open(IDD_WARN_BELL);
  HWND edit = GetDlgItem(dialog, IDC_BELL_FREE_EDIT);
  struct Case {
    WPARAM limit;
    int typed, kept;
  } cases[] = {
      {2, 5, 2}, {255, 300, 255}, {1023, 1100, 1023}, {4000, 3000, 3000}, {0, 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    SetWindowText(edit, "");
    SendMessage(edit, EM_LIMITTEXT, c.limit, 0);
    TheProbe().received.clear();
    std::string expected;
    for (int i = 0; i < c.typed; ++i) {
      const char ch = static_cast<char>('a' + i % 26);
      SendMessage(edit, WM_CHAR, static_cast<WPARAM>(ch), 0);
      if (i < c.kept)
        expected += ch;
    }
    std::string text(static_cast<size_t>(c.typed) + 1, '\0');
    EXPECT_EQ(GetWindowText(edit, text.data(), static_cast<int>(text.size())), c.kept);
    EXPECT_EQ(text.c_str(), expected);
    int maxTexts = 0;
    for (const Received& r : Commands())
      maxTexts += GET_WM_COMMAND_CMD(r.wParam, r.lParam) == EN_MAXTEXT ? 1 : 0;
    EXPECT_EQ(maxTexts, c.typed - c.kept) << "one EN_MAXTEXT for each character refused";
  }
  // A text set from the program is kept whole, however long.
  const std::string path(2000, 'p');
  SetWindowText(edit, path.c_str());
  EXPECT_EQ(GetWindowTextLength(edit), 2000);
}

TEST_F(ControlCalls, GetDlgItemTextCopiesAtMostTheCountLessOne) {
  HWND dialog = Open(IDD_WARN_BELL);
  ASSERT_TRUE(SetDlgItemText(dialog, IDC_BELL_FREE_EDIT, "12345"));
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
    EXPECT_EQ(GetDlgItemText(dialog, IDC_BELL_FREE_EDIT, buffer, c.maxCount), c.answer)
        << c.maxCount;
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(static_cast<unsigned char>(buffer[c.maxCount]), 0xAA) << "wrote past the count";
  }
  char buffer[4] = "xyz";
  EXPECT_EQ(GetDlgItemText(dialog, kNoSuchControl, buffer, 4), 0);  // no such control
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(SetDlgItemText(dialog, kNoSuchControl, "1"));
}

TEST_F(ControlCalls, SelectionsAndTheLimitOfAnEdit) {
  HWND dialog = Open(IDD_WARN_BELL);
  SetDlgItemText(dialog, IDC_BELL_FREE_EDIT, "abcdef");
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
    SendDlgItemMessage(dialog, IDC_BELL_FREE_EDIT, EM_SETSEL, 0, MAKELPARAM(c.start, c.end));
    const auto sel =
        static_cast<uintptr_t>(SendDlgItemMessage(dialog, IDC_BELL_FREE_EDIT, EM_GETSEL, 0, 0));
    EXPECT_EQ(LOWORD_P(sel), c.gotStart) << c.start << "," << c.end;
    EXPECT_EQ(HIWORD_P(sel), c.gotEnd) << c.start << "," << c.end;
  }
  // The limit holds typing back, not SetDlgItemText.
  SendDlgItemMessage(dialog, IDC_BELL_FREE_EDIT, EM_LIMITTEXT, 2, 0);
  SetDlgItemText(dialog, IDC_BELL_FREE_EDIT, "12345");
  char text[8];
  GetDlgItemText(dialog, IDC_BELL_FREE_EDIT, text, sizeof text);
  EXPECT_STREQ(text, "12345");
}

TEST_F(ControlCalls, CheckRadioButtonChecksOneAndClearsTheRange) {
  HWND dialog = Open(IDD_WARN_BELL);
  EXPECT_TRUE(CheckRadioButton(dialog, IDC_BELL_DRIVE_C, IDC_BELL_DRIVE_Z, IDC_BELL_DRIVE_C));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_BELL_DRIVE_C), 1u);
  EXPECT_TRUE(CheckRadioButton(dialog, IDC_BELL_DRIVE_C, IDC_BELL_DRIVE_Z, IDC_BELL_DRIVE_Z));
  for (int id = IDC_BELL_DRIVE_C; id < IDC_BELL_DRIVE_Z; ++id)
    EXPECT_EQ(IsDlgButtonChecked(dialog, id), 0u) << id;
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_BELL_DRIVE_Z), 1u);
  // Outside the range nothing changes: D: checked among C: to K:.
  EXPECT_TRUE(CheckRadioButton(dialog, IDC_BELL_DRIVE_C, IDC_BELL_DRIVE_BASE + 11,
                               IDC_BELL_DRIVE_BASE + 4));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_BELL_DRIVE_Z), 1u);
  EXPECT_TRUE(CheckDlgButton(dialog, IDC_BELL_DRIVE_Z, BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_BELL_DRIVE_Z), 0u);
  // Push buttons and statics carry no check.
  CheckDlgButton(dialog, IDOK, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDOK), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kNoSuchControl), 0u);
}

TEST_F(ControlCalls, ScrollRangeAndPosition) {
  HWND dialog = Open(IDD_UPDATE_RATE);
  HWND bar = GetDlgItem(dialog, IDC_RATE_SCROLL);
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
  EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, IDC_RATE_EDIT), SB_CTL), 0);
}

TEST_F(ControlCalls, NextDialogControlMovesOverTabStops) {
  HWND dialog = Open(IDD_UPDATE_RATE);
  ASSERT_EQ(GetDlgCtrlID(GetFocus()), IDC_RATE_EDIT);
  SendMessage(dialog, WM_NEXTDLGCTL, 0, FALSE);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
  SendMessage(dialog, WM_NEXTDLGCTL, 1, FALSE);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_RATE_EDIT);
  SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDOK)), TRUE);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
  // Backwards from the first tab stop wraps to the last one.
  EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDC_RATE_EDIT), TRUE),
            GetDlgItem(dialog, IDOK));
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), GetDlgItem(dialog, IDOK));
  // A disabled tab stop is passed over.
  EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
  EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDC_RATE_EDIT), FALSE),
            GetDlgItem(dialog, IDOK));
}

TEST_F(ControlCalls, DialogUnitsFollowTheDialogFont) {
  HWND dialog = Open(IDD_WARN_BELL);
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
  GetWindowRect(GetDlgItem(dialog, IDC_BELL_FREE_EDIT), &edit);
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
    SetFocus(GetDlgItem(hwnd, IDC_BELL_PERCENT_EDIT));
    *answer = FALSE;
    return true;
  };
  Open(IDD_WARN_BELL);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_BELL_PERCENT_EDIT);
}

TEST_F(ControlCalls, TheDialogKeepsItsFocusAcrossActivation) {
  HWND dialog = Open(IDD_WARN_BELL);
  SetFocus(GetDlgItem(dialog, IDC_BELL_PERCENT_EDIT));
  SetActiveWindow(TheProbe().owner);
  EXPECT_FALSE(IsChild(dialog, GetFocus()));
  SetActiveWindow(dialog);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_BELL_PERCENT_EDIT);
}

}  // namespace
}  // namespace dialog_test

// Dialog 100 walked with the keyboard and the mouse: its default button, its tab stops, every
// scroll code of its scroll bar, and the modal loop around it; where the program's procedure
// takes part, it is the one answering.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dialogs/dialog_procedures.h"
#include "platform/kernel/kernel.h"
#include "platform/user/session.h"
#include "resources/kova_resources.h"
#include "resources/resource_ids.h"
#include "tests/dialogs/dialog_walk.h"
#include "tests/support/script_lines.h"
#include "winstate/window_state.h"

namespace dialog_test {
namespace {

using UpdateRateDialog = DialogWalk;
using test_support::ClickItem;
using test_support::DragItem;
using test_support::PressItem;

constexpr int kNoSuchDialog = 999;

// The program's procedure with a stored refresh interval of 30 seconds.
void UseTheProgram() {
  std::snprintf(WindowState.UpdateRate, sizeof WindowState.UpdateRate, "30");
  TheProbe().program = UPDRMSGPROC;
}

TEST_F(UpdateRateDialog, EnterGivesCommandOneThroughTheDefaultButton) {
  UseTheProgram();
  EXPECT_EQ(RunModal(IDD_UPDATE_RATE, "check start\ntype 45\nkey Enter\n"), 1);
  const Checkpoint& start = At("start");
  EXPECT_EQ(start.focusId, IDC_RATE_EDIT);
  EXPECT_EQ(start.controls.at(IDC_RATE_EDIT).selEnd,
            2);  // the first tab stop took the focus, text selected
  EXPECT_NE(start.controls.at(IDOK).dlgCode & DLGC_DEFPUSHBUTTON, 0);
  std::vector<Received> ok;
  for (const Received& r : Commands())
    if (r.wParam == IDOK)
      ok.push_back(r);
  ASSERT_EQ(ok.size(), 1u);
  EXPECT_EQ(ok[0].fromId, IDOK);  // named as coming from the OK button
  EXPECT_EQ(GET_WM_COMMAND_CMD(ok[0].wParam, ok[0].lParam), BN_CLICKED);
  EXPECT_EQ(ok[0].focusId, IDC_RATE_EDIT);
}

TEST_F(UpdateRateDialog, TabStopsSkipTheScrollBarAndAFocusedButtonTakesEnter) {
  UseTheProgram();
  EXPECT_EQ(RunModal(IDD_UPDATE_RATE,
                     "key Tab\ncheck cancel\n"
                     "key Tab\ncheck ok\n"
                     "key Tab\ncheck edit\n"
                     "key Shift+Tab\ncheck back\n"
                     "key Enter\n"),
            1);
  EXPECT_EQ(At("cancel").focusId, IDCANCEL);
  // The focused push button shows the heavy frame; the default one gives it up meanwhile.
  EXPECT_NE(At("cancel").controls.at(IDCANCEL).dlgCode & DLGC_DEFPUSHBUTTON, 0);
  EXPECT_EQ(At("cancel").controls.at(IDOK).dlgCode & DLGC_DEFPUSHBUTTON, 0);
  EXPECT_EQ(At("ok").focusId, IDOK);
  EXPECT_EQ(At("edit").focusId, IDC_RATE_EDIT);
  EXPECT_NE(At("edit").controls.at(IDOK).dlgCode & DLGC_DEFPUSHBUTTON, 0);
  EXPECT_EQ(At("back").focusId, IDOK);
}

TEST_F(UpdateRateDialog, EnterOnTheFocusedCancelButtonGivesCommandTwo) {
  UseTheProgram();
  EXPECT_EQ(RunModal(IDD_UPDATE_RATE, "key Tab\nkey Enter\n"), 0);
}

// The thumb stepped by each code, and the focus kept on the bar so that the keyboard reaches it
// (the program's procedure puts the focus in the edit after every step).
bool StepTheThumb(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
  if (message == WM_INITDIALOG) {
    HWND bar = GetDlgItem(hwnd, IDC_RATE_SCROLL);
    SetScrollRange(bar, SB_CTL, 1, 60, FALSE);
    SetScrollPos(bar, SB_CTL, 1, FALSE);
    // The keyboard reaches the bar only when it has the focus, which a click does not give it.
    SetFocus(bar);
    *answer = FALSE;
    return true;
  }
  if (message != WM_HSCROLL)
    return false;
  HWND bar = GetDlgItem(hwnd, IDC_RATE_SCROLL);
  int n = GetScrollPos(bar, SB_CTL);
  switch (GET_WM_HSCROLL_CODE(wParam, lParam)) {
    case SB_LINELEFT:
      n = std::max(1, n - 1);
      break;
    case SB_LINERIGHT:
      n = std::min(60, n + 1);
      break;
    case SB_PAGELEFT:
      n = std::max(1, n - 10);
      break;
    case SB_PAGERIGHT:
      n = std::min(60, n + 10);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      n = GET_WM_HSCROLL_POS(wParam, lParam);
      break;
    case SB_TOP:
      n = 1;
      break;
    case SB_BOTTOM:
      n = 60;
      break;
    default:
      break;
  }
  SetScrollPos(bar, SB_CTL, n, TRUE);
  *answer = TRUE;
  return true;
}

TEST_F(UpdateRateDialog, TheScrollBarSendsEveryScrollCode) {
  TheProbe().hook = StepTheThumb;
  // Arrows are as long as the bar is thick; the thumb, as long as an arrow, starts at the minimum
  // right after the left arrow. -3 and -20 are near the right end, inside the arrow and the shaft.
  const std::string script =
      "check start\n" + ClickItem(IDC_RATE_SCROLL, -3, 5) + "check line-right\n" +
      ClickItem(IDC_RATE_SCROLL, 3, 5) + "check line-left\n" + ClickItem(IDC_RATE_SCROLL, -20, 5) +
      "check page-right\n" +
      DragItem(IDC_RATE_SCROLL, -20, 5, -20, 5) +  // the thumb is not there yet: another page
      "check page-right-2\n"
      "key Home\ncheck top\n" +
      DragItem(IDC_RATE_SCROLL, 25, 5, -22, 5) + "check dragged\n" +
      ClickItem(IDC_RATE_SCROLL, 20, 5) +
      "check page-left\n"
      "key Left\nkey Right\nkey Right\ncheck keys\n"
      "key PageDown\nkey PageUp\nkey End\ncheck bottom\n"
      "key Escape\n";
  RunModal(IDD_UPDATE_RATE, script);
  auto pos = [&](const char* name) { return At(name).controls.at(IDC_RATE_SCROLL).scrollPos; };
  EXPECT_EQ(pos("start"), 1);
  EXPECT_EQ(pos("line-right"), 2);
  EXPECT_EQ(pos("line-left"), 1);
  EXPECT_EQ(pos("page-right"), 11);
  EXPECT_EQ(pos("page-right-2"), 21);
  EXPECT_EQ(pos("top"), 1);
  EXPECT_EQ(pos("dragged"), 60);
  EXPECT_EQ(pos("page-left"), 50);
  EXPECT_EQ(pos("keys"), 51);
  EXPECT_EQ(pos("bottom"), 60);
  std::vector<WORD> codes;
  std::vector<int> tracked;
  for (const Received& r : Messages(WM_HSCROLL)) {
    EXPECT_EQ(r.fromId, IDC_RATE_SCROLL);
    const WORD code = GET_WM_HSCROLL_CODE(r.wParam, r.lParam);
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
      tracked.push_back(GET_WM_HSCROLL_POS(r.wParam, r.lParam));
    codes.push_back(code);
  }
  const std::vector<WORD> expected = {
      SB_LINERIGHT, SB_ENDSCROLL, SB_LINELEFT,  SB_ENDSCROLL, SB_PAGERIGHT,  SB_ENDSCROLL,
      SB_PAGERIGHT, SB_ENDSCROLL, SB_TOP,       SB_ENDSCROLL, SB_THUMBTRACK, SB_THUMBPOSITION,
      SB_ENDSCROLL, SB_PAGELEFT,  SB_ENDSCROLL, SB_LINELEFT,  SB_ENDSCROLL,  SB_LINERIGHT,
      SB_ENDSCROLL, SB_LINERIGHT, SB_ENDSCROLL, SB_PAGERIGHT, SB_ENDSCROLL,  SB_PAGELEFT,
      SB_ENDSCROLL, SB_BOTTOM,    SB_ENDSCROLL,
  };
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(tracked, (std::vector<int>{60, 60}));
  // The keys went to the bar, which kept the focus through the clicks.
  EXPECT_EQ(At("bottom").focusId, IDC_RATE_SCROLL);
}

TEST_F(UpdateRateDialog, HoldingAnArrowRepeatsTheLine) {
  TheProbe().hook = StepTheThumb;
  RunModal(IDD_UPDATE_RATE,
           PressItem(IDC_RATE_SCROLL, -3, 5) + "wait 1000\nrelease\ncheck held\nkey Escape\n");
  int lines = 0, ends = 0;
  for (const Received& r : Messages(WM_HSCROLL)) {
    const WORD code = GET_WM_HSCROLL_CODE(r.wParam, r.lParam);
    lines += code == SB_LINERIGHT ? 1 : 0;
    ends += code == SB_ENDSCROLL ? 1 : 0;
  }
  // One at the press, then after a pause one every 100 ms: 400, 500, ... 1000 ms.
  EXPECT_EQ(lines, 8);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(At("held").controls.at(IDC_RATE_SCROLL).scrollPos, 9);
}

TEST_F(UpdateRateDialog, AStaticDrawsInTheColourItsDialogSets) {
  // The program's procedure answers the message static (IDC_RATE_MESSAGE) with red text on the
  // button face.
  UseTheProgram();
  RunModal(IDD_UPDATE_RATE, "type 0\nkey Enter\npicture shown\nkey Escape\n");
  const platform::gdi::Surface& picture = TheProbe().pictures.at("shown");
  int red = 0, black = 0;
  for (platform::gdi::Pixel p : picture.pixels) {
    red += p == 0xFF0000 ? 1 : 0;
    black += p == 0x000000 ? 1 : 0;
  }
  EXPECT_GT(red, 100);    // the message
  EXPECT_GT(black, 100);  // "Seconds", the captions of the buttons, the frames
}

TEST_F(UpdateRateDialog, TheProcedureHearsItsFontThenInitDialogAndLastNcDestroy) {
  RunModal(IDD_UPDATE_RATE, "key Escape\n");
  std::vector<UINT> order;
  for (const Received& r : TheProbe().received)
    if (r.message == WM_SETFONT || r.message == WM_INITDIALOG || r.message == WM_PAINT ||
        r.message == WM_DESTROY || r.message == WM_NCDESTROY)
      if (order.empty() || order.back() != r.message)
        order.push_back(r.message);
  const std::vector<UINT> expected = {WM_SETFONT, WM_INITDIALOG, WM_PAINT, WM_DESTROY,
                                      WM_NCDESTROY};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(TheProbe().received.back().message, static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(UpdateRateDialog, OwnerTimersTickAndTheOwnerIsDisabledWhileTheDialogIsOpen) {
  UseTheProgram();
  EXPECT_EQ(RunModal(IDD_UPDATE_RATE, "check open\nwait 3500\ncheck later\nkey Escape\n"), 0);
  EXPECT_FALSE(At("open").ownerEnabled);
  EXPECT_GE(At("later").ownerTicks - At("open").ownerTicks, 3);
  EXPECT_GE(At("later").callbackTicks - At("open").callbackTicks, 3);
  EXPECT_TRUE(IsWindowEnabled(TheProbe().owner));
  EXPECT_EQ(GetActiveWindow(), TheProbe().owner);
  EXPECT_EQ(platform::user::LiveDialogs(), 0);
  EXPECT_FALSE(IsWindow(TheProbe().dialog));
}

TEST_F(UpdateRateDialog, AnUnknownTemplateAnswersMinusOne) {
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(TestDialogProc), nullptr);
  EXPECT_EQ(DialogBox(resources::RegisterKovaResources(), MAKEINTRESOURCE(kNoSuchDialog),
                      TheProbe().owner, instance),
            -1);
  EXPECT_EQ(CreateDialog(resources::RegisterKovaResources(), MAKEINTRESOURCE(kNoSuchDialog),
                         TheProbe().owner, instance),
            nullptr);
  FreeProcInstance(instance);
  EXPECT_TRUE(IsWindowEnabled(TheProbe().owner));
}

}  // namespace
}  // namespace dialog_test

namespace dialog_test {
namespace {

// "pointer DX DY": the mouse, its button as it is, moved to the scroll bar's centre and DX, DY
// pixels on.
bool MovePointer(const std::string& args, std::string* error) {
  RECT box;
  int dx = 0, dy = 0;
  if (std::sscanf(args.c_str(), "%d %d", &dx, &dy) != 2 ||
      !platform::user::GetDlgItemScreenRect(platform::user::ScriptDialog(), IDC_RATE_SCROLL,
                                            &box)) {
    *error = "pointer DX DY, with the Update Rate dialog open";
    return false;
  }
  platform::user::InjectMouse((box.left + box.right) / 2 + dx, (box.top + box.bottom) / 2 + dy,
                              WM_MOUSEMOVE);
  return true;
}

TEST_F(UpdateRateDialog, AThumbDraggedFarFromTheBarGoesBackAndTheNextClickIsCancels) {
  // The stored 30 puts the thumb in the middle of the bar, where the drags take it.
  struct Case {
    const char* what;
    std::string drag;  // after the press on the thumb
    int out;           // the value while the pointer is away ("check out")
    bool rises;        // at the release, above 30
    bool released;     // the script lets the button go before it clicks Cancel
  } cases[] = {
      {"300 px below the bar and back", "pointer 8 300\ncheck out\npointer 8 0\n", 30, true, true},
      {"300 px above, released there", "pointer 8 -300\ncheck out\n", 30, false, true},
      {"300 px along the bar, past its end", "pointer 300 0\ncheck out\n", 60, true, true},
      {"just beside the bar", "pointer 8 20\ncheck out\n", 31, true, true},
      {"the release lost", "pointer 8 0\ncheck out\n", 31, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    UseTheProgram();
    platform::user::RegisterScriptCommand("pointer", MovePointer);
    const std::string script = PressItem(IDC_RATE_SCROLL) + c.drag +
                               (c.released ? "release\n" : "") + "check end\n" +
                               ClickItem(IDCANCEL);
    RunModal(IDD_UPDATE_RATE, script);
    const int out = std::atoi(At("out").controls.at(IDC_RATE_EDIT).text.c_str());
    if (c.out > 30)
      EXPECT_GE(out, c.out) << "the thumb follows";
    else
      EXPECT_EQ(out, c.out);
    const int end = std::atoi(At("end").controls.at(IDC_RATE_EDIT).text.c_str());
    EXPECT_EQ(end > 30, c.rises) << end;
    // The drag ended with the thumb's place, then its end; the click went to Cancel.
    std::vector<WORD> last;
    int position = -1;
    for (const Received& r : Messages(WM_HSCROLL)) {
      last.push_back(GET_WM_HSCROLL_CODE(r.wParam, r.lParam));
      if (last.back() == SB_THUMBPOSITION)
        position = GET_WM_HSCROLL_POS(r.wParam, r.lParam);
    }
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(last[last.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(last.back(), SB_ENDSCROLL);
    EXPECT_EQ(position, c.released ? end : out);
    bool cancelled = false;
    for (const Received& r : Commands())
      cancelled = cancelled || (r.wParam == IDCANCEL && r.fromId == IDCANCEL &&
                                GET_WM_COMMAND_CMD(r.wParam, r.lParam) == BN_CLICKED);
    EXPECT_TRUE(cancelled) << "the click on Cancel was Cancel's";
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

}  // namespace
}  // namespace dialog_test

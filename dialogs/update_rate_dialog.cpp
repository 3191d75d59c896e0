// "Update Rate" (dialog 100): the seconds between two drive surveys, 1 to 60, typed into the edit
// or stepped with the scroll bar. The scroll bar works on the stored UpdateRate text itself, so
// a scrolled value stays even when the dialog is cancelled; OK stores the typed text and restarts
// the refresh timer with it at once.
#include <algorithm>

#include "dialogs/center_dialog.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/dialog_look.h"
#include "dialogs/dialog_procedures.h"
#include "dialogs/modal_dialog.h"
#include "dialogs/timer_start.h"
#include "resources/resource_ids.h"
#include "survey/decimal_text.h"
#include "winstate/app_names.h"
#include "winstate/window_state.h"

namespace {

constexpr int kUpdateRateDialog = IDD_UPDATE_RATE;
constexpr int kFrameBottomInset = 65;

constexpr int kSecondsEdit = IDC_RATE_EDIT;
constexpr int kScrollBar = IDC_RATE_SCROLL;
constexpr int kMessageStatic = IDC_RATE_MESSAGE;
constexpr int kEditChars = 2;
constexpr int kFewestSeconds = 1;
constexpr int kMostSeconds = 60;
constexpr int kPageSeconds = 10;

constexpr COLORREF kMessageColour = RGB(255, 0, 0);

void FocusEditWholeText(HWND dialog) {
  SetFocus(GetDlgItem(dialog, kSecondsEdit));
  SendDlgItemMessage(dialog, kSecondsEdit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

void Start(HWND dialog) {
  CenterDialog(dialog);
  SendDlgItemMessage(dialog, kSecondsEdit, EM_LIMITTEXT, kEditChars, 0);
  char shown[sizeof WindowState.UpdateRate] = {};
  if (GetDlgItemText(dialog, kSecondsEdit, shown, sizeof shown) == 0)
    SetDlgItemText(dialog, kSecondsEdit, WindowState.UpdateRate);
  HWND bar = GetDlgItem(dialog, kScrollBar);
  SetScrollRange(bar, SB_CTL, kFewestSeconds, kMostSeconds, FALSE);
  SetScrollPos(bar, SB_CTL, DecimalTextToInt(WindowState.UpdateRate), FALSE);
}

// The stored value stepped by a scroll code; the edit's text plays no part.
int Stepped(int n, WORD code, int thumb) {
  switch (code) {
    case SB_LINELEFT:
      return std::max(kFewestSeconds, n - 1);
    case SB_LINERIGHT:
      return std::min(kMostSeconds, n + 1);
    case SB_PAGELEFT:
      return std::max(kFewestSeconds, n - kPageSeconds);
    case SB_PAGERIGHT:
      // From 1 a page lands on 10, the first whole page, not on 11.
      return std::min(kMostSeconds, (n == 1 ? 0 : n) + kPageSeconds);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      return thumb;
    case SB_TOP:
      return kFewestSeconds;
    case SB_BOTTOM:
      return kMostSeconds;
    default:
      return n;
  }
}

void Scroll(HWND dialog, WPARAM wParam, LPARAM lParam) {
  const int n = DecimalTextToInt(WindowState.UpdateRate);
  SetDlgItemText(dialog, kMessageStatic, "");
  const int stepped =
      Stepped(n, GET_WM_HSCROLL_CODE(wParam, lParam), GET_WM_HSCROLL_POS(wParam, lParam));
  IntToDecimalText(stepped, WindowState.UpdateRate, sizeof WindowState.UpdateRate);
  SetScrollPos(GetDlgItem(dialog, kScrollBar), SB_CTL, stepped, TRUE);
  SetDlgItemText(dialog, kSecondsEdit, WindowState.UpdateRate);
  FocusEditWholeText(dialog);
}

void Accept(HWND dialog) {
  char typed[sizeof WindowState.UpdateRate] = {};
  GetDlgItemText(dialog, kSecondsEdit, typed, sizeof typed);
  const int seconds = DecimalTextToInt(typed);
  if (seconds < kFewestSeconds || seconds > kMostSeconds) {
    SetDlgItemText(dialog, kMessageStatic, "Range Must Be Between 1-60");
    FocusEditWholeText(dialog);
    MessageBeep(0);
    return;
  }
  // Stored as typed: "5x" stays "5x" and counts as 5 wherever it is read.
  std::copy(typed, typed + sizeof WindowState.UpdateRate, WindowState.UpdateRate);
  EndDialog(dialog, 1);
  KillTimer(MainWindow, kRefreshTimer);
  StartTimerOrAsk(MainWindow, kRefreshTimer,
                  static_cast<UINT>(DecimalTextToInt(WindowState.UpdateRate)) * 1000, nullptr);
}

}  // namespace

LRESULT UPDRMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Start(dialog);
      return TRUE;  // the focus goes to the edit, the first tab stop
    case WM_HSCROLL:
      Scroll(dialog, wParam, lParam);
      return TRUE;
    case WM_PAINT:
      return PaintDialogFrame(dialog, kFrameBottomInset);
    case WM_CTLCOLOR:
      if (GET_WM_CTLCOLOR_TYPE(wParam, lParam, message) == CTLCOLOR_STATIC &&
          GET_WM_CTLCOLOR_HWND(wParam, lParam, message) == GetDlgItem(dialog, kMessageStatic))
        SetTextColor(GET_WM_CTLCOLOR_HDC(wParam, lParam, message), kMessageColour);
      return AnswerControlColor(wParam, lParam, FaceFor(CTLCOLOR_DLG) | FaceFor(CTLCOLOR_STATIC));
    case WM_CLOSE:
      return CloseAsCancel(dialog);
    case WM_DESTROY:
      return TRUE;
    case WM_COMMAND:
      switch (GET_WM_COMMAND_ID(wParam, lParam)) {
        case IDOK:
          Accept(dialog);
          break;
        case IDCANCEL:
          // The timer is left alone; a value the scroll bar wrote stays in UpdateRate.
          EndDialog(dialog, 0);
          break;
        default:
          break;  // the edit's notifications
      }
      return TRUE;
    default:
      return FALSE;
  }
}

void RunUpdateRateDialog(HWND owner) {
  RunModalDialog(kUpdateRateDialog, UPDRMSGPROC, owner);
}

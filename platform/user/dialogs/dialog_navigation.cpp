// The dialog manager's keyboard interface: tab stops, groups, Enter, Escape and mnemonics.
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/dialogs/internal/dialog_state.h"
#include "platform/user/key_state.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/windows.h"

using namespace platform::user::dialogs;

namespace {

// Turns keystrokes bound for a dialog into focus moves, button clicks and WM_COMMAND messages.
// IsDialogMessage is the way in: for WM_KEYDOWN and WM_CHAR it asks the target control with
// WM_GETDLGCODE which keys it keeps, then picks a control by tab stop, group or mnemonic and acts
// on it. Keys that find no use, and other messages, are translated and dispatched here, so a
// caller that gets TRUE must not dispatch the message again. The searches treat the dialog's
// children as a ring and keep no state between calls.
bool CanTakeFocus(HWND control) {
  // The control's own visibility: a dialog being made is still hidden.
  return control != nullptr && control->visible && IsWindowEnabled(control);
}

// The controls in order, wrapping around: the one after (or before) `control`.
HWND Neighbour(HWND dialog, HWND control, bool previous) {
  HWND next = previous ? GetWindow(control, GW_HWNDPREV) : GetWindow(control, GW_HWNDNEXT);
  // Past either end the walk restarts at the other: with children A, B, C, the one after C is A
  // and the one before A is C.
  if (next == nullptr)
    next = GetWindow(GetWindow(dialog, GW_CHILD), previous ? GW_HWNDLAST : GW_HWNDFIRST);
  return next;
}

bool StartsGroup(HWND control) {
  return (GetWindowLong(control, GWL_STYLE) & WS_GROUP) != 0;
}

bool IsStaticLike(HWND control) {
  return (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) != 0;
}

// The command goes out even when no control has this id, as for Escape in a dialog without a
// Cancel button; the receiver still finds the id in wParam.
void SendCommand(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(id)),
              MAKELPARAM(HandleWordOf(control), BN_CLICKED));
}

// The command Enter gives: a focused push button's own, else the default push button's, else IDOK.
int EnterCommand(HWND dialog) {
  HWND focus = GetFocus();
  if (IsChild(dialog, focus) && IsPushButton(focus))
    return GetDlgCtrlID(focus);
  // The low word is an id only when the high word carries the DC_HASDEFID mark; without it the
  // answer is ignored and IDOK is used.
  const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD_P(static_cast<uintptr_t>(def)) == static_cast<WORD>(DC_HASDEFID))
    return LOWORD_P(static_cast<uintptr_t>(def));
  return IDOK;
}

// The control whose text carries the mnemonic `key`, searched from the one after the focus.
HWND ControlWithMnemonic(HWND dialog, char key) {
  HWND start = GetFocus();
  if (!IsChild(dialog, start))
    start = GetWindow(dialog, GW_CHILD);
  if (start == nullptr)
    return nullptr;
  HWND c = start;
  // The step comes before the test, so the start is tried last. Controls that share a letter can
  // thus take turns as the focus moves on.
  do {
    c = Neighbour(dialog, c, false);
    const DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
    // The style bit counts only for statics: 0x80 is ES_AUTOHSCROLL in an edit. Disabled controls
    // are still matched here, and ActOnMnemonic then leaves them alone.
    const bool noPrefix = c->proc == StaticProc && (style & SS_NOPREFIX) != 0;
    if (!noPrefix && c->visible && MnemonicOf(c->text) == key)
      return c;
  } while (c != start);
  return nullptr;
}

void ActOnMnemonic(HWND dialog, HWND control) {
  if (IsStaticLike(control)) {
    // A label hands the focus to the control that follows it.
    HWND next = control;
    for (int guard = 0; guard < kMaxWindows; ++guard) {
      next = Neighbour(dialog, next, false);
      // Back at the label: no control in the dialog can take the focus.
      if (next == control)
        return;
      if (CanTakeFocus(next) && !IsStaticLike(next))
        break;
    }
    FocusDialogControl(dialog, next);
    return;
  }
  if (!IsWindowEnabled(control))
    return;
  // A button is pressed as a click would press it, the focus going to it first.
  FocusDialogControl(dialog, control);
  if (control->proc == ButtonProc)
    ClickButton(control);
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  HWND first = GetWindow(dialog, GW_CHILD);
  if (first == nullptr)
    return nullptr;
  if (control == nullptr || !IsChild(dialog, control)) {
    // The first tab stop (or the last one, going back).
    control = previous ? first : GetWindow(first, GW_HWNDLAST);
  }
  HWND c = control;
  for (int guard = 0; guard < kMaxWindows; ++guard) {
    c = Neighbour(dialog, c, previous != FALSE);
    // The starting control is itself tested when the walk returns to it, so a lone tab stop is its
    // own successor.
    if ((GetWindowLong(c, GWL_STYLE) & WS_TABSTOP) != 0 && CanTakeFocus(c))
      return c;
    if (c == control)
      break;
  }
  return CanTakeFocus(control) && (GetWindowLong(control, GWL_STYLE) & WS_TABSTOP) != 0 ? control
                                                                                        : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsChild(dialog, control))
    return nullptr;
  // The group runs from the control that starts it up to the one before the next group.
  HWND start = control;
  // With A (WS_GROUP), B, C, D (WS_GROUP) and the focus on C, start becomes A and end C, so Right
  // goes from C to A and Left from A to C. Without any WS_GROUP the group reaches the first or
  // last child.
  while (!StartsGroup(start) && GetWindow(start, GW_HWNDPREV) != nullptr)
    start = GetWindow(start, GW_HWNDPREV);
  HWND end = control;
  for (HWND n = GetWindow(end, GW_HWNDNEXT); n != nullptr && !StartsGroup(n);
       n = GetWindow(n, GW_HWNDNEXT))
    end = n;
  HWND c = control;
  for (int guard = 0; guard < kMaxWindows; ++guard) {
    if (previous)
      c = c == start ? end : GetWindow(c, GW_HWNDPREV);
    else
      c = c == end ? start : GetWindow(c, GW_HWNDNEXT);
    if (c == control)
      break;
    if (CanTakeFocus(c) && !IsStaticLike(c))
      return c;
  }
  // Nothing else in the group qualifies, so the control itself is the answer; the arrow key code
  // compares for that.
  return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* message) {
  if (message == nullptr || !IsWindow(dialog))
    return FALSE;
  HWND target = message->hwnd;
  if (target != dialog && !IsChild(dialog, target))
    return FALSE;
  // For WM_CHAR and WM_SYSCHAR this holds the character, not a virtual key.
  const UINT vk = static_cast<UINT>(message->wParam);
  switch (message->message) {
    case WM_KEYDOWN: {
      const LRESULT code =
          SendMessage(target, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message));
      // Leaving the switch hands the key to the control through the dispatch at the end.
      if ((code & DLGC_WANTALLKEYS) != 0)
        break;
      if (vk == VK_TAB && (code & DLGC_WANTTAB) == 0) {
        // GetKeyState is negative while the key is down.
        const BOOL back = GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE;
        HWND next = GetNextDlgTabItem(dialog, GetFocus(), back);
        if (next != nullptr)
          FocusDialogControl(dialog, next);
        return TRUE;
      }
      if ((vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) &&
          (code & DLGC_WANTARROWS) == 0) {
        HWND focus = GetFocus();
        if (IsChild(dialog, focus)) {
          HWND next = GetNextDlgGroupItem(dialog, focus, vk == VK_LEFT || vk == VK_UP);
          if (next != nullptr && next != focus) {
            SetFocus(next);
            // Auto radio buttons are clicked as they gain the focus, so the check mark follows the
            // arrows.
            if (IsAutoRadio(next))
              ClickButton(next);
          }
        }
        // The arrow is used up even when the focus did not move.
        return TRUE;
      }
      if (vk == VK_RETURN) {
        const int id = EnterCommand(dialog);
        HWND button = GetDlgItem(dialog, id);
        // Only a disabled button blocks the command; an id without a control is still sent.
        if (button != nullptr && !IsWindowEnabled(button))
          MessageBeep(0);
        else
          SendCommand(dialog, id);
        return TRUE;
      }
      if (vk == VK_ESCAPE) {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel != nullptr && !IsWindowEnabled(cancel))
          MessageBeep(0);
        else
          SendCommand(dialog, IDCANCEL);
        return TRUE;
      }
      break;
    }
    case WM_CHAR: {
      const LRESULT code = SendMessage(target, WM_GETDLGCODE, message->wParam, 0);
      // Space and control characters such as Tab (9) and Enter (13) are never mnemonics.
      if ((code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0 || vk <= ' ')
        break;
      char key = static_cast<char>(vk);
      if (key >= 'a' && key <= 'z')
        key = static_cast<char>(key - 'a' + 'A');
      if (HWND control = ControlWithMnemonic(dialog, key)) {
        ActOnMnemonic(dialog, control);
        return TRUE;
      }
      break;
    }
    // Alt with a letter skips the WM_GETDLGCODE question, so mnemonics work even while the focus
    // is in a control that keeps its characters.
    case WM_SYSCHAR: {
      char key = static_cast<char>(vk);
      if (key >= 'a' && key <= 'z')
        key = static_cast<char>(key - 'a' + 'A');
      if (key > ' ')
        if (HWND control = ControlWithMnemonic(dialog, key)) {
          ActOnMnemonic(dialog, control);
          return TRUE;
        }
      break;
    }
    default:
      break;
  }
  // Translating a key press is what yields the WM_CHAR or WM_SYSCHAR handled above; keys already
  // used return earlier and produce no character.
  TranslateMessage(message);
  DispatchMessage(message);
  return TRUE;
}

// Dialogs from templates and their controls: modal and modeless dialogs, the dialog manager's
// keyboard interface, control access by id, and scroll bars.
//
// A dialog is a window of the dialog class. Its window procedure gives every message to the
// dialog procedure first; what the procedure answers FALSE to gets the dialog manager's default:
// the background from WM_CTLCOLOR with CTLCOLOR_DLG, WM_CLOSE as command IDCANCEL, the focus kept
// in the dialog across activation. The controls ("Edit", "Button", "Static", "ScrollBar") ask their
// dialog for their colours with WM_CTLCOLOR and report with WM_COMMAND and WM_HSCROLL.
#pragma once

#include "platform/user/dialogs/dialog_types.h"

// Creates the dialog of template `name` owned by `owner` (WM_SETFONT to every control, then
// WM_INITDIALOG with the first tab stop in wParam and `param` in lParam; an answer TRUE puts the
// focus there), shows it, disables the owner and runs a message loop that serves every window's
// messages and timers, until EndDialog. Enables the owner again, destroys the dialog and answers
// EndDialog's result; -1 when the template is unknown, no display is open or the dialog cannot
// be made.
int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, FARPROC dialogProc);
int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, FARPROC dialogProc, LPARAM param);
namespace platform::user {
struct DialogTemplate;
}
// The same with a template the caller made (a dialog whose controls depend on what it shows).
int DialogBoxIndirectParam(HINSTANCE instance, const platform::user::DialogTemplate* dialog,
                           HWND owner, FARPROC dialogProc, LPARAM param);
// A modeless dialog: made like DialogBox's, shown only when the template says WS_VISIBLE, and
// left to the caller's message loop (IsDialogMessage) and DestroyWindow. Null on failure.
HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, FARPROC dialogProc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, FARPROC dialogProc,
                       LPARAM param);
// Ends a modal dialog with `result` once its procedure returns; the dialog is hidden at once.
BOOL EndDialog(HWND dialog, int result);
// The dialog manager's default handling, for a dialog class of the caller's own.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog manager's keyboard interface: TRUE when the message was meant for `dialog` (or one of
// its controls) and has been handled. Tab and Shift+Tab step over tab stops, arrows move within a
// group, Enter gives the default button's command (IDOK when the dialog has no default push
// button; a focused push button's own command), Escape gives IDCANCEL, Alt+mnemonic (or the bare
// letter where the focus takes no characters) goes to the control it names.
BOOL IsDialogMessage(HWND dialog, MSG* message);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Controls by id (GetDlgItem is in windows.h).
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
// Copies at most `maxCount` - 1 characters and the terminator; answers the characters copied.
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
// Checks `check` and clears every other button with an id from `first` to `last`.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Dialog units of the dialog's font to pixels: x * cx / 4, y * cy / 8.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The base units of the system font, MAKELONG(cx, cy).
LONG GetDialogBaseUnits();

// Scroll bar controls (`bar` SB_CTL). The range and position of a window's own scroll bars
// (SB_HORZ, SB_VERT) are not supported: those calls answer 0 or FALSE.
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);

namespace platform::user {
// Dialogs of either kind that exist now (tests check that each was destroyed).
int LiveDialogs();
// The control of `dialog` with `id` in screen coordinates; FALSE when there is none.
BOOL GetDlgItemScreenRect(HWND dialog, int id, RECT* rect);
// The dialog the script's control commands act on: the active window when it is a dialog, else
// the topmost visible dialog; null when there is none.
HWND ScriptDialog();
// Places a dialog over the middle of its owner (of the screen when it has none), on the screen.
void CenterOverOwner(HWND dialog);
}  // namespace platform::user

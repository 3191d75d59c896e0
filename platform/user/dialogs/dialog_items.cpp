// Controls by id: texts, check marks, messages; dialog units; the screen box of a control.
#include <cstring>

#include "platform/user/dialogs/dialogs.h"
#include "platform/user/dialogs/internal/dialog_state.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/windows.h"

using namespace platform::user::dialogs;

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SetWindowText(control, text) : FALSE;
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount) {
  if (buffer == nullptr || maxCount <= 0)
    return 0;
  // Cleared first, so the caller gets an empty string when the control does not exist.
  buffer[0] = '\0';
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? GetWindowText(control, buffer, maxCount) : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SendMessage(control, message, wParam, lParam) : 0;
}

// TRUE means that the control exists. It does not tell whether that control took the check mark.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr)
    return FALSE;
  SendMessage(control, BM_SETCHECK, check, 0);
  return TRUE;
}

// Goes through the dialog's children in their order and sends a check or a clear to each whose id
// lies in the range. With the range 101 to 103 and a check of 102, the controls 101 and 103 are
// cleared. If no child has the wanted id the range is still cleared, and the answer is FALSE.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  bool found = false;
  for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(c);
    if (id < first || id > last)
      continue;
    SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    found = found || id == check;
  }
  return found ? TRUE : FALSE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0;
}

// Dialog units are quarters of the base width and eighths of the base height of this dialog's own
// font. With a base of 8 by 16, a left of 10 and a top of 10 both become 20. Fractions are cut
// off.
BOOL MapDialogRect(HWND dialog, RECT* rect) {
  DialogData* data = DialogOf(dialog);
  if (data == nullptr || rect == nullptr)
    return FALSE;
  rect->left = rect->left * data->baseX / 4;
  rect->right = rect->right * data->baseX / 4;
  rect->top = rect->top * data->baseY / 8;
  rect->bottom = rect->bottom * data->baseY / 8;
  return TRUE;
}

LONG GetDialogBaseUnits() {
  HDC dc = GetDC(nullptr);
  if (dc == nullptr)
    return MAKELONG(8, 16);
  TEXTMETRIC tm = {};
  GetTextMetrics(dc, &tm);
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size = {};
  GetTextExtentPoint(dc, letters, 52, &size);
  ReleaseDC(nullptr, dc);
  // The average over 52 letters, rounded to the nearest pixel: a width of 390 gives 15, then 16 /
  // 2 = 8, for a true average of 7.5.
  return static_cast<LONG>(
      MAKELONG(static_cast<WORD>((size.cx / 26 + 1) / 2), static_cast<WORD>(tm.tmHeight)));
}

namespace platform::user {

BOOL GetDlgItemScreenRect(HWND dialog, int id, RECT* rect) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr || rect == nullptr)
    return FALSE;
  return GetWindowRect(control, rect);
}

// Prefers the active window if it is a visible dialog, then takes the visible dialog nearest the
// top of the z-order.
HWND ScriptDialog() {
  UserState& u = User();
  if (IsDialog(u.active) && IsWindowVisible(u.active))
    return u.active;
  for (int i = 0; i < u.zCount; ++i)
    if (IsDialog(u.zOrder[i]) && u.zOrder[i]->visible)
      return u.zOrder[i];
  return nullptr;
}

}  // namespace platform::user

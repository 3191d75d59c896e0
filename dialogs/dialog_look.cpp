/*
 * Shared answers to dialog messages, which a dialog procedure can return as its own result.
 */
#include "dialogs/dialog_look.h"

#include "platform/gdi/gdi.h"
#include "views/panels.h"
#include "winstate/window_state.h"

LRESULT PaintDialogFrame(HWND dialog, int bottomInset) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(dialog, &ps);
  RECT frame;
  GetClientRect(dialog, &frame);
  frame.left += 15;
  frame.top += 15;
  frame.right -= 15;
  frame.bottom -= bottomInset;
  DrawPanel(hdc, frame, 2, kPanelSunken);
  EndPaint(dialog, &ps);
  return TRUE;
}

LRESULT AnswerControlColor(WPARAM wParam, LPARAM lParam, unsigned faceTypes) {
  const WORD type = GET_WM_CTLCOLOR_TYPE(wParam, lParam, WM_CTLCOLOR);
  // The range is tested first because FaceFor shifts a 32-bit value, and a shift by 32 or more is
  // undefined.
  if (type >= 32 || (faceTypes & FaceFor(type)) == 0)
    return FALSE;
  // Text is drawn on the same colour as the brush returned below, so no differing box shows behind
  // it.
  SetBkColor(GET_WM_CTLCOLOR_HDC(wParam, lParam, WM_CTLCOLOR), GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(WindowState.FaceBrush);
}

LRESULT CloseAsCancel(HWND dialog) {
  PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

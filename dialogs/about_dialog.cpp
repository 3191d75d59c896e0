// The About box (dialog 300): the program's name, a credit line, the version and the icon, all
// in the template; the procedure places it, gives it the common look and ends it.
#include "dialogs/center_dialog.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/dialog_look.h"
#include "dialogs/dialog_procedures.h"
#include "dialogs/modal_dialog.h"
#include "resources/resource_ids.h"

namespace {
constexpr int kAboutDialog = IDD_ABOUT;
constexpr int kFrameBottomInset = 60;
}  // namespace

LRESULT ABOUTMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      CenterDialog(dialog);
      return TRUE;  // the focus goes to OK, the first tab stop
    case WM_PAINT:
      return PaintDialogFrame(dialog, kFrameBottomInset);
    case WM_CTLCOLOR:
      return AnswerControlColor(wParam, lParam, FaceFor(CTLCOLOR_DLG) | FaceFor(CTLCOLOR_STATIC));
    case WM_CLOSE:
      return CloseAsCancel(dialog);
    case WM_COMMAND:
      switch (GET_WM_COMMAND_ID(wParam, lParam)) {
        case IDOK:
          EndDialog(dialog, 1);
          break;
        case IDCANCEL:
          EndDialog(dialog, 0);
          break;
        default:
          break;
      }
      return TRUE;
    default:
      return FALSE;
  }
}

void RunAboutDialog(HWND owner) {
  RunModalDialog(kAboutDialog, ABOUTMSGPROC, owner);
}

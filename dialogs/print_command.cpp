// "&Print...": the table view drawn on the printer chosen in the common print dialog, as one page
// of a job named "Ovametric", with the main window disabled and "Printing OVA" offering Cancel
// meanwhile. Every failure ends silently.
#include <cstring>

#include "dialogs/center_dialog.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/dialog_look.h"
#include "dialogs/printing.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/kernel.h"
#include "resources/resource_ids.h"
#include "views/table_view.h"
#include "winstate/window_state.h"

PrintingStateData PrintingState;

namespace {

constexpr int kPrintingDialog = IDD_PRINTING;
constexpr char kJobName[] = "Ovametric";

void FreeDeviceBlocks(PRINTDLG& record) {
  if (record.hDevMode != nullptr)
    GlobalFree(record.hDevMode);
  if (record.hDevNames != nullptr)
    GlobalFree(record.hDevNames);
  record.hDevMode = nullptr;
  record.hDevNames = nullptr;
}

}  // namespace

LRESULT PrintTable(HWND owner) {
  PRINTDLG record;
  std::memset(&record, 0, sizeof record);
  record.lStructSize = sizeof record;
  record.hwndOwner = owner;
  record.Flags = PD_RETURNDC;
  if (!PrintDlg(&record)) {
    FreeDeviceBlocks(record);
    return 1;
  }
  HDC printer = record.hDC;
  EnableWindow(owner, FALSE);
  PrintingState.PrintCancelled = 0;
  // The table view would otherwise fit the main window to the printed layout.
  WindowState.FitWindowPending = 0;
  FARPROC dialogProc = MakeProcInstance(reinterpret_cast<FARPROC>(PRINTDLGMSGPROC), AppInstance);
  PrintingState.PrintDialog =
      CreateDialog(AppInstance, MAKEINTRESOURCE(kPrintingDialog), owner, dialogProc);
  FARPROC abortProc = MakeProcInstance(reinterpret_cast<FARPROC>(ABORTPROC), AppInstance);
  Escape(printer, SETABORTPROC, 0, static_cast<LPCSTR>(abortProc), nullptr);
  bool ejectFailed = false;
  if (Escape(printer, STARTDOC, static_cast<int>(std::strlen(kJobName)), kJobName, nullptr) > 0) {
    POINT page = {};
    POINT offset = {};
    if (Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &page) > 0 &&
        Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset) > 0) {
      // The physical page less the unprintable margin taken on both sides.
      DrawTableView(printer, static_cast<int>(page.x - 2 * offset.x), 0);
      // A failed or aborted eject ends the job by itself: nothing more is sent.
      if (Escape(printer, NEWFRAME, 0, nullptr, nullptr) > 0)
        Escape(printer, ENDDOC, 0, nullptr, nullptr);
      else
        ejectFailed = true;
    }
  }
  // A cancel has already enabled the window and destroyed the dialog.
  if (PrintingState.PrintCancelled == 0) {
    EnableWindow(owner, TRUE);
    if (PrintingState.PrintDialog != nullptr)
      DestroyWindow(PrintingState.PrintDialog);
    PrintingState.PrintDialog = nullptr;
  }
  FreeProcInstance(dialogProc);
  FreeProcInstance(abortProc);
  DeleteDC(printer);
  FreeDeviceBlocks(record);
  return ejectFailed || PrintingState.PrintCancelled != 0 ? 1 : 0;
}

BOOL ABORTPROC(HDC, int) {
  MSG msg;
  while (PrintingState.PrintCancelled == 0 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (PrintingState.PrintDialog == nullptr || !IsDialogMessage(PrintingState.PrintDialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return PrintingState.PrintCancelled == 0 ? TRUE : FALSE;
}

LRESULT PRINTDLGMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      CenterDialog(dialog);
      EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_GRAYED);
      return TRUE;
    case WM_CLOSE:
      return CloseAsCancel(dialog);
    case WM_CTLCOLOR:
      return AnswerControlColor(wParam, lParam, FaceFor(CTLCOLOR_DLG) | FaceFor(CTLCOLOR_STATIC));
    case WM_COMMAND:
      if (GET_WM_COMMAND_ID(wParam, lParam) == IDCANCEL) {
        PrintingState.PrintCancelled = 1;
        EnableWindow(MainWindow, TRUE);
        DestroyWindow(dialog);
        PrintingState.PrintDialog = nullptr;
      }
      return TRUE;
    default:
      return FALSE;
  }
}

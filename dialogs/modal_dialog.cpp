/*
 * DialogBox returns only when the dialog has ended, so the procedure instance stays valid for all
 * its messages.
 */
#include "dialogs/modal_dialog.h"

#include "platform/kernel/kernel.h"
#include "winstate/window_state.h"

int RunModalDialog(int templateId, DLGPROC procedure, HWND owner) {
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(procedure), AppInstance);
  const int result = DialogBox(AppInstance, MAKEINTRESOURCE(templateId), owner, instance);
  FreeProcInstance(instance);
  return result;
}

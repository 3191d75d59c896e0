// The four dialogs as they first appear, in the font and layout of their templates.
#include "platform/kernel.h"
#include "tests/platform/user/dialogs/dialog_walk.h"

namespace dialog_test {
namespace {

using DialogPictures = DialogWalk;

TEST_F(DialogPictures, ModalDialogsAsTheyOpen) {
  for (int id : {100, 200, 300}) {
    SCOPED_TRACE(id);
    TheProbe().pictures.clear();
    RunModal(id, "picture open\nkey Escape\n");
    ASSERT_EQ(TheProbe().pictures.count("open"), 1u);
    ExpectGolden(TheProbe().pictures["open"], "dialog_" + std::to_string(id));
  }
}

TEST_F(DialogPictures, PrintingDialogAsItOpens) {
  Probe& p = TheProbe();
  p.templateId = 400;
  p.modeless = true;
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(TestDialogProc), nullptr);
  HWND dialog = CreateDialog(nullptr, MAKEINTRESOURCE(400), p.owner, instance);
  ASSERT_NE(dialog, nullptr);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  ExpectGolden(DialogPicture(dialog), "dialog_400");
  DestroyWindow(dialog);
  FreeProcInstance(instance);
}

}  // namespace
}  // namespace dialog_test

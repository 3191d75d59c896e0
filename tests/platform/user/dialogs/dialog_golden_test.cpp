// The four dialogs as they first appear, in the font and layout of their templates, with the
// colours and panels their procedures give them.
#include "platform/kernel.h"
#include "resources/kova_resources.h"
#include "resources/resource_ids.h"
#include "tests/platform/user/dialogs/dialog_walk.h"
#include "tests/support/golden_image.h"

namespace dialog_test {
namespace {

using DialogPictures = DialogWalk;

// The controls filled as the program's procedures fill them when their dialogs open.
bool StartLikeTheProgram(HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* answer) {
  // Other messages return false with the answer left unset.
  if (message != WM_INITDIALOG)
    return false;
  if (TheProbe().templateId == 100) {
    SendDlgItemMessage(hwnd, 101, EM_LIMITTEXT, 2, 0);
    SetDlgItemText(hwnd, 101, "10");
    // The range comes before the position, because a position is held within the range in force.
    SetScrollRange(GetDlgItem(hwnd, 102), SB_CTL, 1, 60, FALSE);
    SetScrollPos(GetDlgItem(hwnd, 102), SB_CTL, 10, FALSE);
  } else if (TheProbe().templateId == 200) {
    CheckRadioButton(hwnd, 102, 125, 102);
    SetDlgItemText(hwnd, 127, "0");
    SetDlgItemText(hwnd, 129, "0");
  } else if (TheProbe().templateId == 400) {
    // MF_BYCOMMAND is zero, so MF_GRAYED alone still finds the item by its SC_CLOSE id.
    EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_GRAYED);
  }
  *answer = TRUE;
  // Answering TRUE to WM_INITDIALOG lets the dialog set its default focus, which then shows in the
  // picture.
  return true;
}

TEST_F(DialogPictures, ModalDialogsAsTheyOpen) {
  for (int id : {100, 200, 300}) {
    SCOPED_TRACE(id);
    // The probe outlives each round, so an old "open" picture would satisfy the count below.
    TheProbe().pictures.clear();
    TheProbe().hook = StartLikeTheProgram;
    // The script takes the picture first, and Escape then closes the dialog so that the modal call
    // returns.
    RunModal(id, "picture open\nkey Escape\n");
    ASSERT_EQ(TheProbe().pictures.count("open"), 1u);
    EXPECT_TRUE(
        test_support::MatchesGolden("dialog_" + std::to_string(id), TheProbe().pictures["open"]));
  }
}

TEST_F(DialogPictures, PrintingDialogAsItOpens) {
  Probe& p = TheProbe();
  p.templateId = 400;
  p.modeless = true;
  p.hook = StartLikeTheProgram;
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(TestDialogProc), nullptr);
  HWND dialog = CreateDialog(resources::RegisterKovaResources(), MAKEINTRESOURCE(IDD_PRINTING),
                             p.owner, instance);
  ASSERT_NE(dialog, nullptr);
  MSG msg;
  // The queue is emptied before the picture is taken, so that the dialog and its controls have
  // painted.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  EXPECT_TRUE(test_support::MatchesGolden("dialog_400", DialogPicture(dialog)));
  // The window goes before its procedure instance, which still receives the messages of the
  // destruction.
  DestroyWindow(dialog);
  FreeProcInstance(instance);
}

}  // namespace
}  // namespace dialog_test

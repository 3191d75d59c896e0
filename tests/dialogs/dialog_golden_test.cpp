// The four dialogs as they first appear, in the font and layout of their templates, with the
// colours, frames and texts the program's procedures give them.
#include <cstdio>
#include <utility>

#include "dialogs/dialog_procedures.h"
#include "platform/kernel/kernel.h"
#include "resources/kova_resources.h"
#include "resources/resource_ids.h"
#include "survey/drive_table.h"
#include "tests/dialogs/dialog_walk.h"
#include "tests/support/golden_image.h"

namespace dialog_test {
namespace {

using DialogPictures = DialogWalk;

// The Printing dialog greys its system menu's Close as it opens.
bool GreyTheClose(HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* answer) {
  if (message != WM_INITDIALOG)
    return false;
  EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_GRAYED);
  *answer = TRUE;
  return true;
}

TEST_F(DialogPictures, ModalDialogsAsTheyOpen) {
  // What a program start has: a refresh every 10 seconds, no limits.
  for (int d = 1; d <= kLastDrive; ++d) {
    std::snprintf(DriveTable.FreeLimit[d], kLimitBytes, "0");
    std::snprintf(DriveTable.PercentLimit[d], kLimitBytes, "0");
  }
  const std::pair<int, DLGPROC> dialogs[] = {
      {IDD_UPDATE_RATE, UPDRMSGPROC}, {IDD_WARN_BELL, WARNBELLMSGPROC}, {IDD_ABOUT, ABOUTMSGPROC}};
  for (const auto& [id, procedure] : dialogs) {
    SCOPED_TRACE(id);
    TheProbe().pictures.clear();
    TheProbe().program = procedure;
    RunModal(id, "picture open\nkey Escape\n");
    ASSERT_EQ(TheProbe().pictures.count("open"), 1u);
    EXPECT_TRUE(
        test_support::MatchesGolden("dialog_" + std::to_string(id), TheProbe().pictures["open"]));
  }
}

TEST_F(DialogPictures, PrintingDialogAsItOpens) {
  Probe& p = TheProbe();
  p.templateId = IDD_PRINTING;
  p.modeless = true;
  p.hook = GreyTheClose;
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(TestDialogProc), nullptr);
  HWND dialog = CreateDialog(resources::RegisterKovaResources(), MAKEINTRESOURCE(IDD_PRINTING),
                             p.owner, instance);
  ASSERT_NE(dialog, nullptr);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  EXPECT_TRUE(test_support::MatchesGolden("dialog_400", DialogPicture(dialog)));
  DestroyWindow(dialog);
  FreeProcInstance(instance);
}

}  // namespace
}  // namespace dialog_test

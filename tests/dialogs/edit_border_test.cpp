// An edit's border lies outside its client area, where the dialog's own repaint draws; the window
// layer paints it again after the dialog, so the edits look the same after any repaint.
#include "platform/kernel/kernel.h"
#include "resources/kova_resources.h"
#include "resources/resource_ids.h"
#include "tests/dialogs/dialog_walk.h"

namespace dialog_test {
namespace {

using EditBorder = DialogWalk;

void Pump(HWND dialog) {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
}

// The edit's window rectangle inside the picture of its dialog.
RECT FrameInPicture(HWND dialog, HWND edit) {
  RECT d, e;
  GetWindowRect(dialog, &d);
  GetWindowRect(edit, &e);
  return RECT{e.left - d.left, e.top - d.top, e.right - d.left, e.bottom - d.top};
}

// Counts the pixels of the rectangle's outline that are not the window frame's colour.
int FrameGaps(const platform::gdi::Surface& picture, const RECT& r) {
  const platform::gdi::Pixel black = platform::gdi::PixelFromColor(GetSysColor(COLOR_WINDOWFRAME));
  int gaps = 0;
  for (int x = r.left; x < r.right; ++x)
    gaps += (picture.At(x, r.top) != black) + (picture.At(x, r.bottom - 1) != black);
  for (int y = r.top + 1; y < r.bottom - 1; ++y)
    gaps += (picture.At(r.left, y) != black) + (picture.At(r.right - 1, y) != black);
  return gaps;
}

TEST_F(EditBorder, SurvivesARepaintOfTheDialogThatCoversIt) {
  Probe& p = TheProbe();
  p.templateId = IDD_WARN_BELL;
  p.modeless = true;
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(TestDialogProc), nullptr);
  HWND dialog = CreateDialog(resources::RegisterKovaResources(), MAKEINTRESOURCE(IDD_WARN_BELL),
                             p.owner, instance);
  ASSERT_NE(dialog, nullptr);
  Pump(dialog);
  HWND edit = GetDlgItem(dialog, IDC_BELL_FREE_EDIT);
  ASSERT_NE(edit, nullptr);
  const RECT frame = FrameInPicture(dialog, edit);
  const platform::gdi::Surface before = DialogPicture(dialog);
  EXPECT_EQ(FrameGaps(before, frame), 0) << "the border as the dialog opens";
  RECT onScreen;
  GetWindowRect(edit, &onScreen);
  POINT corner = {onScreen.left, onScreen.top};
  ScreenToClient(dialog, &corner);
  const RECT topLine = {0, corner.y, 1000, corner.y + 1};  // the dialog's client coordinates
  struct Case {
    const char* what;
    const RECT* rect;
    BOOL erase;
  };
  const Case cases[] = {
      {"the whole dialog, erased", nullptr, TRUE},
      {"the whole dialog, not erased", nullptr, FALSE},
      {"the row of the edit's top line only", &topLine, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InvalidateRect(dialog, c.rect, c.erase);
    Pump(dialog);
    const platform::gdi::Surface after = DialogPicture(dialog);
    EXPECT_EQ(FrameGaps(after, frame), 0);
    EXPECT_TRUE(after.pixels == before.pixels) << "the dialog looks as it did";
  }
  DestroyWindow(dialog);
  FreeProcInstance(instance);
}

}  // namespace
}  // namespace dialog_test

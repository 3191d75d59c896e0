// Dialog 300 (modal, its OK button the default and the first tab stop) and dialog 400 (modeless,
// its Close greyed, its Cancel taken through IsDialogMessage in a PeekMessage pump).
#include "platform/kernel/kernel.h"
#include "resources/kova_resources.h"
#include "resources/resource_ids.h"
#include "tests/dialogs/dialog_walk.h"
#include "tests/support/script_lines.h"

namespace dialog_test {
namespace {

using AboutDialog = DialogWalk;
using PrintingDialog = DialogWalk;
using test_support::ClickItem;

TEST_F(AboutDialog, TheFocusGoesToOkAndEnterGivesCommandOne) {
  static bool namedOk = false;
  TheProbe().hook = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    // WM_INITDIALOG names the first tab stop.
    if (message == WM_INITDIALOG)
      namedOk = reinterpret_cast<HWND>(wParam) == GetDlgItem(hwnd, IDOK);
    return false;
  };
  EXPECT_EQ(RunModal(IDD_ABOUT, "check open\nkey Enter\n"), IDOK);
  EXPECT_TRUE(namedOk);
  EXPECT_EQ(At("open").focusId, IDOK);
  EXPECT_NE(At("open").controls.at(IDOK).dlgCode & DLGC_DEFPUSHBUTTON, 0);
}

TEST_F(AboutDialog, TheIconStaticTakesTheIconsSize) {
  TheProbe().hook = [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* answer) {
    if (message != WM_INITDIALOG)
      return false;
    // The icon static is the last control; its window is the icon's size.
    HWND icon = GetWindow(GetWindow(hwnd, GW_CHILD), GW_HWNDLAST);
    RECT r;
    GetWindowRect(icon, &r);
    EXPECT_EQ(r.right - r.left, 32);
    EXPECT_EQ(r.bottom - r.top, 32);
    *answer = TRUE;
    return true;
  };
  EXPECT_EQ(RunModal(IDD_ABOUT, "key Escape\n"), IDCANCEL);
}

bool GreyTheClose(HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* answer) {
  if (message != WM_INITDIALOG)
    return false;
  EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_GRAYED);
  *answer = TRUE;
  return true;
}

TEST_F(PrintingDialog, CancelIsTakenThroughIsDialogMessage) {
  const std::string scripts[] = {ClickItem(IDCANCEL), "key Escape\n", "key Enter\n", "key Space\n"};
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    SetUp();
    TheProbe().hook = GreyTheClose;
    RunModeless(IDD_PRINTING, script);
    std::vector<int> commands;
    for (const Received& r : Commands()) commands.push_back(static_cast<int>(r.wParam));
    EXPECT_EQ(commands, std::vector<int>{IDCANCEL});
    EXPECT_EQ(TheProbe().dialog, nullptr);  // the procedure destroyed it
    EXPECT_EQ(platform::user::LiveDialogs(), 0);
    // A modeless dialog leaves its owner enabled.
    EXPECT_TRUE(IsWindowEnabled(TheProbe().owner));
  }
}

TEST_F(PrintingDialog, AGreyedCloseClosesNothing) {
  TheProbe().hook = GreyTheClose;
  RunModeless(IDD_PRINTING,
              "check open\n"
              "key Alt+Space\nkey C\n"  // a greyed item closes the menu without a command
              "key Alt+F4\n"
              "check still-open\n" +
                  ClickItem(IDCANCEL));
  EXPECT_EQ(At("open").focusId, IDCANCEL);
  EXPECT_EQ(TheProbe().checkpoints.count("still-open"), 1u);
  EXPECT_TRUE(Messages(WM_CLOSE).empty());
  int closeRequests = 0;  // Alt+F4 reaches the dialog as its system command, which is refused
  for (const Received& r : Messages(WM_SYSCOMMAND))
    closeRequests += (r.wParam & 0xFFF0) == SC_CLOSE;
  EXPECT_EQ(closeRequests, 1);
  std::vector<int> commands;
  for (const Received& r : Commands()) commands.push_back(static_cast<int>(r.wParam));
  EXPECT_EQ(commands, std::vector<int>{IDCANCEL});
}

TEST_F(PrintingDialog, ItsSystemMenuOffersMoveAndClose) {
  Probe& p = TheProbe();
  p.templateId = IDD_PRINTING;
  p.modeless = true;
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(TestDialogProc), nullptr);
  HWND dialog = CreateDialog(resources::RegisterKovaResources(), MAKEINTRESOURCE(IDD_PRINTING),
                             p.owner, instance);
  ASSERT_NE(dialog, nullptr);
  HMENU menu = GetSystemMenu(dialog, FALSE);
  EXPECT_NE(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND), 0xFFFFFFFFu);
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);
  for (WPARAM gone : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(gone), MF_BYCOMMAND), 0xFFFFFFFFu);
  DestroyWindow(dialog);
  FreeProcInstance(instance);
  EXPECT_EQ(platform::user::LiveDialogs(), 0);
}

}  // namespace
}  // namespace dialog_test

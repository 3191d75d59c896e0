// The Drives popup: its items and columns, hiding and showing drives, and skip marks that follow
// the drives' presence.
#include <algorithm>
#include <fstream>

#include "platform/gdi/region.h"
#include "platform/user/session.h"
#include "tests/support/golden_image.h"
#include "tests/winapp/kova_session.h"
#include "winstate/window_state.h"

namespace kova_test {
namespace {

using DrivesMenu = KovaSession;

// A machine of n hard disks from C: on, 100 MB each with 50 MB free.
std::string Disks(int n) {
  std::string text = "[PC]\nDosVersion=6.22\n";
  for (int i = 0; i < n; ++i) {
    text += "[";
    text += static_cast<char>('C' + i);
    text += "]\nSectorsPerCluster=2000\nTotalClusters=100\nFreeClusters=50\n";
  }
  return text;
}

// The popup as a picture: a letter for each drive item, '|' for each column break.
std::string Layout(const std::vector<MenuEntry>& items) {
  std::string layout;
  for (const MenuEntry& e : items) layout += (e.flags & MF_MENUBARBREAK) != 0 ? '|' : e.text[2];
  return layout;
}

TEST_F(DrivesMenu, ManyDrivesAreSplitIntoColumnsOfSix) {
  struct Case {
    int drives;
    const char* layout;
  } const cases[] = {
      {1, "C"},
      {11, "CDEFGHIJKLM"},
      {12, "CDEFGH|IJKLMN"},
      {13, "CDEFGH|IJKLMNO"},
      {14, "CDEFGH|IJKLMN|OP"},
      {20, "CDEFGH|IJKLMN|OPQRSTUV"},
      {21, "CDEFGH|IJKLMN|OPQRST|UVW"},
      {24, "CDEFGH|IJKLMN|OPQRST|UVWXYZ"},
  };
  for (const Case& c : cases) {
    checkpoints.clear();
    platform::user::ResetForTest();
    std::ofstream(scratch_.File("disks.pc")) << Disks(c.drives);
    UseMachineFile(scratch_.File("disks.pc"));
    EXPECT_EQ(Run("check start\n"), 0);
    const std::vector<MenuEntry>& items = At("start").drivesMenu;
    EXPECT_EQ(Layout(items), c.layout) << c.drives << " drives";
    for (const MenuEntry& e : items) {
      if ((e.flags & MF_MENUBARBREAK) != 0) {
        EXPECT_EQ(e.id, 0u);
        EXPECT_EQ(e.text, "");
        continue;
      }
      const int d = e.text[2] - 'A' + 1;
      EXPECT_EQ(e.id, static_cast<UINT>(2000 + 25 * d)) << e.text;
      EXPECT_EQ(e.text, std::string(" &") + e.text[2] + ": ");
      EXPECT_NE(e.flags & MF_CHECKED, 0u) << e.text;
    }
  }
  // The items of C: and Z:.
  const std::vector<MenuEntry>& all = At("start").drivesMenu;
  EXPECT_EQ(all.front().id, 2075u);
  EXPECT_EQ(all.front().text, " &C: ");
  EXPECT_EQ(all.back().id, 2650u);
  EXPECT_EQ(all.back().text, " &Z: ");
}

// The open popup cut out of the desktop: the box around all its items, with its frame.
platform::gdi::Surface popupPicture;
bool PopupPicture(const std::string&, std::string* error) {
  HMENU popup = GetSubMenu(GetMenu(MainWindow), 1);
  RECT box = {0, 0, 0, 0};
  for (int i = 0; i < GetMenuItemCount(popup); ++i) {
    RECT item;
    if (GetMenuItemRect(MainWindow, popup, static_cast<UINT>(i), &item))
      box = platform::gdi::UnionRects(box, item);
  }
  if (box.right == 0) {
    *error = "no popup items on the screen";
    return false;
  }
  constexpr int kFrame = 4;
  const platform::gdi::Surface& desktop = platform::user::ComposeDesktop();
  const int left = std::max(0, static_cast<int>(box.left) - kFrame);
  const int top = std::max(0, static_cast<int>(box.top) - kFrame);
  const int right = std::min(desktop.width, static_cast<int>(box.right) + kFrame);
  const int bottom = std::min(desktop.height, static_cast<int>(box.bottom) + kFrame);
  popupPicture.Resize(right - left, bottom - top);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) popupPicture.At(x - left, y - top) = desktop.At(x, y);
  return true;
}

// Twenty drives, one of them hidden, as the open popup shows them: three columns.
TEST_F(DrivesMenu, TwentyDrivesInThreeColumnsAsTheyShow) {
  platform::user::RegisterScriptCommand("popup-picture", PopupPicture);
  std::ofstream(scratch_.File("disks.pc")) << Disks(20);
  UseMachineFile(scratch_.File("disks.pc"));
  WriteIni("[KOVA]\nSkipDrive=E\n");
  EXPECT_EQ(Run("key Alt+D\npopup-picture\nkey Escape\nkey Escape\n"), 0);
  EXPECT_TRUE(test_support::MatchesGolden("kova_drives_popup_columns", popupPicture));
}

// A drive arrives while the user holds the Drives popup open: the refresh goes on inside the
// menu loop and rebuilds the popup under it; the popup then shows and chooses the new items.
TEST_F(DrivesMenu, ARebuildWhileThePopupIsOpen) {
  UseMachine("one_behind.pc");
  StartAbsent('D');
  EXPECT_EQ(Run("key Alt+D\npresent D\nwait 10000\ncheck rebuilt\nkey Down\nkey Enter\n"
                "check chosen\n"),
            0);
  EXPECT_EQ(Layout(At("rebuilt").drivesMenu), "CDE");
  EXPECT_EQ(At("chosen").skipped, std::vector<int>{4}) << "D:, the second item of the new popup";
}

// Hiding the only drive leaves the header, the empty row and a Total of nothing; its item stays,
// unchecked, and showing it again brings its line back.
TEST_F(DrivesMenu, HidingTheOnlyDriveAndShowingItAgain) {
  std::ofstream(scratch_.File("one.pc")) << Disks(1);
  UseMachineFile(scratch_.File("one.pc"));
  EXPECT_EQ(Run(Command(IDM_DRIVE_C) + "check hidden\nwait 10000\ncheck tick\n" +
                Command(IDM_DRIVE_C) + "check shown\n"),
            0);
  const Checkpoint& hidden = At("hidden");
  EXPECT_EQ(hidden.lines[0].substr(0, 7), "  Drive");
  EXPECT_EQ(hidden.lines[1], "");
  EXPECT_EQ(hidden.lines[2], "  Total:                0.0 MB        0.0 MB      0.0%");
  ASSERT_EQ(hidden.drivesMenu.size(), 1u);
  EXPECT_EQ(hidden.drivesMenu[0].flags & MF_CHECKED, 0u);
  EXPECT_EQ(hidden.skipped, std::vector<int>{3});
  // The toggle is not a refresh: the tick after it marks nothing.
  EXPECT_EQ(At("tick").rowChange, std::vector<int>(27, 0));
  EXPECT_EQ(At("shown").lines[1].substr(0, 4), "  C:");
  EXPECT_NE(At("shown").drivesMenu[0].flags & MF_CHECKED, 0u);
}

// The item of a drive that vanished since the menu was built: the toggle's scan finds it gone
// and rebuilds the menu without it; the next refresh clears its skip mark.
TEST_F(DrivesMenu, ChoosingADriveThatVanished) {
  UseMachine("three_drives.pc");
  EXPECT_EQ(Run("absent D\n" + Command(IDM_DRIVE_C + IDM_DRIVE_STEP) +
                "check toggled\nwait 10000\ncheck refreshed\n"),
            0);
  const Checkpoint& toggled = At("toggled");
  ASSERT_EQ(toggled.drivesMenu.size(), 2u);
  EXPECT_EQ(Layout(toggled.drivesMenu), "CE");
  EXPECT_EQ(toggled.skipped, std::vector<int>{4});
  EXPECT_TRUE(At("refreshed").skipped.empty());
}

// A drive in the skip list keeps its mark while it is absent and loses it in the refresh that
// finds it, and its line comes in that refresh; a drive hidden while present and then removed
// comes back shown.
TEST_F(DrivesMenu, SkipMarksLastOnlyWhileADriveStaysPresent) {
  UseMachine("one_behind.pc");
  StartAbsent('D');
  WriteIni("[KOVA]\nSkipDrive=D,E\n");
  EXPECT_EQ(Run("check start\nwait 10000\ncheck absent\npresent D\nwait 10000\ncheck arrived\n"
                "wait 10000\ncheck next\n"
                "absent E\nwait 10000\nmark gone\npresent E\nwait 10000\ncheck back\n"),
            0);
  EXPECT_EQ(At("start").skipped, (std::vector<int>{4, 5}));
  EXPECT_EQ(At("absent").skipped, (std::vector<int>{4, 5}));
  EXPECT_EQ(At("arrived").skipped, std::vector<int>{5});
  EXPECT_EQ(At("arrived").lines[2].substr(0, 4), "  D:");
  EXPECT_EQ(Layout(At("arrived").drivesMenu), "CDE");
  EXPECT_NE(At("arrived").drivesMenu[1].flags & MF_CHECKED, 0u);
  EXPECT_EQ(At("arrived").drivesMenu[2].flags & MF_CHECKED, 0u) << "E: is still hidden";
  EXPECT_EQ(At("next").lines[2].substr(0, 4), "  D:");
  EXPECT_TRUE(At("back").skipped.empty());
  EXPECT_NE(At("back").drivesMenu[2].flags & MF_CHECKED, 0u);
}

}  // namespace
}  // namespace kova_test

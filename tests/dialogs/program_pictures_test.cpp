// Reviewed pictures of the running program: each of its three modal dialogs open over the main
// window, and a drive under its limits in both looks of the alarm.
#include <map>
#include <string>

#include "platform/user/session.h"
#include "tests/support/golden_image.h"
#include "tests/winapp/kova_session.h"

namespace kova_test {
namespace {

std::map<std::string, platform::gdi::Surface> pictures;

bool Picture(const std::string& name, std::string*) {
  pictures[name] = platform::user::ComposeDesktop();
  return true;
}

class ProgramPictures : public KovaSession {
 protected:
  void SetUp() override {
    KovaSession::SetUp();
    pictures.clear();
    platform::user::RegisterScriptCommand("picture", Picture);
  }
  void ExpectPicture(const std::string& name) {
    ASSERT_EQ(pictures.count(name), 1u) << name;
    EXPECT_TRUE(test_support::MatchesGolden(name, pictures[name]));
  }
};

TEST_F(ProgramPictures, TheDialogsOpenOverTheMainWindow) {
  UseMachine("three_drives.pc");
  WriteIni("[KOVA]\nFreeC=150\nPercC=35\n");
  EXPECT_EQ(
      Run(MenuItem(IDM_UPDATE_RATE) + "picture kova_update_rate_dialog\nkey Escape\n" +
          MenuItem(IDM_WARN_BELL) + "picture kova_thresholds_dialog\nkey Escape\n" +
          MenuItem(IDM_ABOUT) + "picture kova_about_dialog\nkey Escape\n" + MenuItem(IDM_EXIT)),
      0);
  ExpectPicture("kova_update_rate_dialog");
  ExpectPicture("kova_thresholds_dialog");
  ExpectPicture("kova_about_dialog");
}

TEST_F(ProgramPictures, AFlaggedRowInBothLooksOfTheAlarmInBothViews) {
  UseMachine("three_drives.pc");
  // C: under its free-space limit, D: under its percent limit.
  WriteIni("[KOVA]\nFreeC=200\nPercD=50\n");
  EXPECT_EQ(Run("wait 1000\npicture kova_table_blink_on\n"
                "wait 1000\npicture kova_table_blink_off\n" +
                MenuItem(IDM_CHART) +
                "wait 1000\npicture kova_chart_blink_on\n"
                "wait 1000\npicture kova_chart_blink_off\n" +
                MenuItem(IDM_EXIT)),
            0);
  ExpectPicture("kova_table_blink_on");
  ExpectPicture("kova_table_blink_off");
  ExpectPicture("kova_chart_blink_on");
  ExpectPicture("kova_chart_blink_off");
}

}  // namespace
}  // namespace kova_test

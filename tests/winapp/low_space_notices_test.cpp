// Desktop notices of drives that go under a limit, on the virtual clock: one when a drive goes
// under, none while it stays there, none for a fall within ten minutes of the last, one again
// after; none for a hidden drive, none at all with Notify=0.
#include <map>
#include <string>
#include <vector>

#include "platform/user/session.h"
#include "platform/user/user.h"
#include "tests/winapp/kova_session.h"

namespace kova_test {
namespace {

class LowSpaceNotices : public KovaSession {
 public:
  using KovaSession::Trace;
};

// "notices NAME": how many notices the trace holds at this moment, and the clock.
std::map<std::string, std::pair<size_t, DWORD>> counted;

bool CountNotices(const std::string& name, std::string*) {
  const auto& session = static_cast<const LowSpaceNotices&>(CurrentSession());
  counted[name] = {session.Trace("notice").size(), GetTickCount()};
  return true;
}

// three_drives.pc: C: 200 of 500 MB free, D: 150 of 300 (50.0 %). A refresh each minute.
constexpr char kScript[] =
    "notices start\n"
    "free C 50\nwait 60000\nnotices under\n"
    "wait 60000\nnotices stays\n"
    "free C 400\nwait 60000\nnotices recovered\n"
    "free C 50\nwait 60000\nnotices again\n"  // four minutes after the first notice
    "free C 400\nwait 420000\nnotices later\n"
    "free C 50\nwait 60000\nnotices after\n";  // twelve minutes after it

TEST_F(LowSpaceNotices, OneWhenADriveGoesUnderAndAtMostOneInTenMinutes) {
  UseMachine("three_drives.pc");
  WriteIni("[KOVA]\nUpdateRate=60\nFreeC=100\nPercD=60\n");
  counted.clear();
  platform::user::RegisterScriptCommand("notices", CountNotices);
  ASSERT_EQ(Run(kScript), 0);

  // D: is under its percent limit from the start: told at once.
  EXPECT_EQ(counted["start"].first, 1u);
  EXPECT_EQ(counted["under"].first, 2u);
  EXPECT_EQ(counted["stays"].first, 2u);
  EXPECT_EQ(counted["recovered"].first, 2u);
  EXPECT_EQ(counted["again"].first, 2u) << "a fall within ten minutes of the last notice";
  EXPECT_EQ(counted["later"].first, 2u);
  EXPECT_EQ(counted["after"].first, 3u);
  EXPECT_GE(counted["after"].second - counted["under"].second, 10u * 60 * 1000);

  const auto notices = Trace("notice");
  ASSERT_EQ(notices.size(), 3u);
  const std::vector<std::vector<std::string>> expected = {
      {"notice", "D: is low on space", "50.0 % free, limit 60 %"},
      {"notice", "C: is low on space", "50.0 MB free, limit 100 MB"},
      {"notice", "C: is low on space", "50.0 MB free, limit 100 MB"},
  };
  EXPECT_EQ(notices, expected);
  // The bell goes on as before, at every refresh while a drive is under.
  EXPECT_FALSE(Trace("beep").empty());
}

TEST_F(LowSpaceNotices, NoneForAHiddenDriveNorWithNotifyOff) {
  struct Case {
    const char* ini;
    size_t notices;
  } const cases[] = {
      {"[KOVA]\nUpdateRate=60\nFreeC=100\nPercD=60\nNotify=0\n", 0},
      {"[KOVA]\nUpdateRate=60\nFreeC=100\nPercD=60\nSkipDrive=C,D\n", 0},
      // Both limits of one drive crossed at once: one notice that names both.
      {"[KOVA]\nUpdateRate=60\nFreeC=100\nPercC=20\n", 1},
  };
  for (const Case& c : cases) {
    platform::user::ResetForTest();
    UseMachine("three_drives.pc");
    WriteIni(c.ini);
    FreshTrace();
    ASSERT_EQ(Run("free C 50\nwait 60000\nwait 60000\n"), 0) << c.ini;
    EXPECT_EQ(Trace("notice").size(), c.notices) << c.ini;
  }
  const auto both = Trace("notice");
  ASSERT_EQ(both.size(), 1u);
  EXPECT_EQ(both[0][2], "50.0 MB free, limit 100 MB; 10.0 % free, limit 20 %");
}

}  // namespace
}  // namespace kova_test

// KOVA.INI read at window creation and written by "&Save Config": defaults, cuts to the buffer
// sizes, the interval's range, the skip list's positions, and a save that keeps what it does not
// own.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "platform/base/profile_text.h"
#include "platform/user/session.h"
#include "tests/winapp/kova_session.h"

namespace kova_test {
namespace {

using Configuration = KovaSession;

constexpr int kC = 3, kD = 4, kE = 5, kF = 6;

// Runs the program once on three_drives.pc with `ini` as KOVA.INI ("" for no file).
class OneStart : public KovaSession {
 protected:
  const Checkpoint& Start(const std::string& ini, const std::string& script = "") {
    checkpoints.clear();
    platform::user::ResetForTest();
    FreshTrace();
    std::filesystem::remove(scratch_.File("KOVA.INI"));
    if (!ini.empty())
      WriteIni(ini);
    UseMachine("three_drives.pc");
    EXPECT_EQ(Run("check start\n" + script), 0);
    return At("start");
  }
  std::string RefreshTimer() {
    for (const auto& line : Trace("timer"))
      if (line[1] == "1")
        return line[2];
    return "";
  }
};

using ConfigurationRead = OneStart;

TEST_F(ConfigurationRead, NoFileGivesTheDefaults) {
  const Checkpoint& c = Start("");
  EXPECT_FALSE(c.chartChecked);
  EXPECT_FALSE(c.onTopChecked);
  EXPECT_EQ(c.updateRate, "10");
  EXPECT_EQ(RefreshTimer(), "10000");
  EXPECT_TRUE(c.skipped.empty());
  for (int d = 1; d <= 26; ++d) {
    EXPECT_EQ(c.freeLimit[d], "0") << d;
    EXPECT_EQ(c.percentLimit[d], "0") << d;
  }
}

TEST_F(ConfigurationRead, TheIntervalStaysWithinOneToSixtySeconds) {
  struct Case {
    const char* value;
    const char* text;
    const char* ms;
  } const cases[] = {
      {"0", "10", "10000"},   {"-5", "10", "10000"}, {"75", "10", "10000"},
      {"120", "12", "12000"},  // read as its first two characters
      {"60", "60", "60000"},  {"1", "1", "1000"},    {"x", "10", "10000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Start(std::string("[KOVA]\nUpdateRate=") + c.value + "\n").updateRate, c.text)
        << c.value;
    EXPECT_EQ(RefreshTimer(), c.ms) << c.value;
  }
}

TEST_F(ConfigurationRead, SkipLettersCountOnlyAtEvenPositionsAndInUpperCase) {
  struct Case {
    const char* value;
    std::vector<int> skipped;
  } const cases[] = {
      {"C,E,F", {kC, kE, kF}},
      {"CEF", {kC, kF}},  // E stands at an odd position
      {"c,e", {}},
      {"D", {kD}},
      {",D", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Start(std::string("[KOVA]\nSkipDrive=") + c.value + "\n").skipped, c.skipped)
        << c.value;
}

TEST_F(ConfigurationRead, FlagsAndLimitsAreCutToTheirBuffers) {
  const Checkpoint& c =
      Start("[KOVA]\nChartDisplay=1\nOnTop=10\nFreeC=123456\nPercC=abc\nFreeZ=7\nPercE= 12\n");
  EXPECT_TRUE(c.chartChecked);
  EXPECT_TRUE(c.onTopChecked) << "only the first character counts";
  EXPECT_TRUE(c.topmost);
  EXPECT_EQ(c.freeLimit[kC], "12345");
  EXPECT_EQ(c.percentLimit[kC], "abc") << "texts are kept as read";
  EXPECT_EQ(c.freeLimit[26], "7");
  EXPECT_EQ(c.percentLimit[kE], "12");
  EXPECT_EQ(Start("[KOVA]\nChartDisplay=2\nOnTop=yes\n").chartChecked, false);
  EXPECT_EQ(At("start").onTopChecked, false);
  EXPECT_FALSE(At("start").topmost);
}

// Saving with D: and E: hidden, the view switched and a limit stored for Q:, which is absent.
TEST_F(Configuration, SaveWritesItsKeysAndKeepsTheRestByteForByte) {
  UseMachine("three_drives.pc");
  const std::string before =
      "; kept as it is\n"
      "[Other]\n"
      "Key=Value\n"
      "\n"
      "[KOVA]\n"
      "FreeQ=00123 ; an old limit\n"
      "PercQ=7\n"
      "FreeC=50\n";
  WriteIni(before);
  EXPECT_EQ(Run(Command(IDM_DRIVE_C + IDM_DRIVE_STEP) + Command(IDM_DRIVE_C + 2 * IDM_DRIVE_STEP) +
                Command(IDM_CHART) + Command(IDM_SAVE_CONFIG)),
            0);
  const std::string after = IniText();
  EXPECT_EQ(after.substr(0, after.find("[KOVA]")), before.substr(0, before.find("[KOVA]")));
  for (const char* line : {"FreeQ=00123 ; an old limit\n", "PercQ=7\n", "ChartDisplay=1\n",
                           "OnTop=0\n", "UpdateRate=10\n", "SkipDrive=D,E\n", "FreeC=50\n",
                           "PercC=0\n", "FreeD=0\n", "FreeE=0\n", "PercE=0\n"})
    EXPECT_NE(after.find(line), std::string::npos) << line << "in\n" << after;
  EXPECT_EQ(after.find("FreeF"), std::string::npos) << "no key for a drive that is absent";

  // Shown again, no drive is skipped: the key stays, empty.
  checkpoints.clear();
  platform::user::ResetForTest();
  UseMachine("three_drives.pc");
  EXPECT_EQ(Run("check start\n" + Command(IDM_DRIVE_C + IDM_DRIVE_STEP) +
                Command(IDM_DRIVE_C + 2 * IDM_DRIVE_STEP) + Command(IDM_SAVE_CONFIG)),
            0);
  EXPECT_EQ(At("start").skipped, (std::vector<int>{kD, kE}));
  EXPECT_NE(IniText().find("SkipDrive=\n"), std::string::npos) << IniText();
}

// A disk that takes no more bytes: every write of the save fails, the old file stays whole and
// the window goes on refreshing.
bool DiskFull(const std::string&, std::string*) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit = {};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = 8;
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}
bool DiskBack(const std::string&, std::string*) {
  rlimit limit = {};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = limit.rlim_max;
  const bool ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  signal(SIGXFSZ, SIG_DFL);
  return ok;
}

TEST_F(Configuration, AFailingSaveLeavesTheOldFileWholeAndTheWindowRunning) {
  platform::user::RegisterScriptCommand("disk-full", DiskFull);
  platform::user::RegisterScriptCommand("disk-back", DiskBack);
  UseMachine("three_drives.pc");
  const std::string before = "[KOVA]\nChartDisplay=0\nSkipDrive=\nFreeC=12\n";
  WriteIni(before);
  EXPECT_EQ(
      Run(Command(IDM_CHART) + Command(IDM_DRIVE_C) + "disk-full\n" + Command(IDM_SAVE_CONFIG) +
          "disk-back\nwait 10000\n"
          "check after\n"),
      0);
  EXPECT_EQ(IniText(), before);
  EXPECT_TRUE(At("after").visible);
  EXPECT_EQ(At("after").skipped, std::vector<int>{kC});
  for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path()))
    EXPECT_EQ(entry.path().extension(), entry.path().filename() == "KOVA.INI" ? ".INI" : ".txt")
        << "no file left behind: " << entry.path();
}

// A file just under the size the reader takes (a long comment fills it): a save that would make
// it larger than that is not written, so the next start still reads every setting.
TEST_F(Configuration, ASaveTheNextStartCouldNotReadIsNotWritten) {
  UseMachine("three_drives.pc");
  const std::string keys = "[KOVA]\nChartDisplay=1\nFreeC=12\n";
  const size_t size = platform::kMaxProfileFileBytes - 10;
  const std::string before = keys + ";" + std::string(size - keys.size() - 2, 'x') + "\n";
  ASSERT_EQ(before.size(), size);
  WriteIni(before);
  EXPECT_EQ(Run("check start\n" + Command(IDM_CHART) + Command(IDM_SAVE_CONFIG) +
                "wait 10000\ncheck after\n"),
            0);
  EXPECT_TRUE(At("start").chartChecked);
  EXPECT_TRUE(At("after").visible) << "the window goes on";
  const std::string after = IniText();
  EXPECT_EQ(after.size(), before.size());
  EXPECT_TRUE(after == before) << "the old file stays whole";  // too long to print
  checkpoints.clear();
  platform::user::ResetForTest();
  UseMachine("three_drives.pc");
  EXPECT_EQ(Run("check start\n"), 0);
  EXPECT_TRUE(At("start").chartChecked) << "the settings are still read";
}

}  // namespace
}  // namespace kova_test

// The commands of the main window's menu, chosen as a user chooses them.
#include "platform/kernel/kernel.h"
#include "platform/user/session.h"
#include "tests/winapp/kova_session.h"

namespace kova_test {
namespace {

using MainCommands = KovaSession;

// Must differ from every command id the program handles, or the last step of the script below
// would run a real command.
constexpr unsigned kNoSuchCommand = 9999;

TEST_F(MainCommands, ViewAndTopmostSwitchBackAndForth) {
  UseMachine("three_drives.pc");
  // "watch" comes first because paints are recorded only from then on. Each mark stands before its
  // command so that the repaint is filed under it, and "mark table" also ends the span of "chart".
  EXPECT_EQ(Run("watch\nmark chart\n" + MenuItem(IDM_CHART) + "check chart\nmark table\n" +
                MenuItem(IDM_CHART) + "check table\n" + MenuItem(IDM_ALWAYS_ON_TOP) +
                "check top\n" + MenuItem(IDM_ALWAYS_ON_TOP) + "check plain\n" +
                Command(kNoSuchCommand) + "check unknown\n"),
            0);
  EXPECT_TRUE(At("chart").chartChecked);
  EXPECT_FALSE(At("table").chartChecked);
  for (const char* view : {"chart", "table"}) {
    // A view switch repaints the whole window at once.
    const std::vector<PaintRecord> paints = PaintsAfter(view);
    ASSERT_FALSE(paints.empty()) << view;
    // Only heights are compared, and only for the first paint after the mark; a partial repaint
    // before a full one would fail here.
    EXPECT_EQ(paints[0].update.bottom - paints[0].update.top,
              paints[0].client.bottom - paints[0].client.top)
        << view;
    EXPECT_EQ(paints[0].chartMode, std::string(view) == "chart" ? 1 : 0) << view;
  }
  EXPECT_TRUE(At("top").onTopChecked);
  EXPECT_TRUE(At("top").topmost);
  EXPECT_FALSE(At("plain").onTopChecked);
  EXPECT_FALSE(At("plain").topmost);
  EXPECT_TRUE(At("unknown").visible) << "a command that is none of the program's does nothing";
}

TEST_F(MainCommands, ExitEndsTheProgramWithItsTimersAndDrawingObjectsFreed) {
  UseMachine("three_drives.pc");
  // The minute on the virtual clock would let a timer left running fire, and "check never" leaves
  // a checkpoint only if the script outlives Exit.
  EXPECT_EQ(Run(MenuItem(IDM_EXIT) + "wait 60000\ncheck never\n"), 0);
  EXPECT_EQ(checkpoints.count("never"), 0u) << "nothing runs after Exit";
  EXPECT_EQ(Trace("killtimer").size(), 2u);
  EXPECT_EQ(LiveProcInstances(), 0);
}

// Each dialog opens over the window while the refresh goes on, and closes with Escape; every
// procedure instance made for one is freed.
TEST_F(MainCommands, DialogCommandsOpenTheirDialogs) {
  struct Case {
    const char* command;
    const char* caption;
  } const cases[] = {
      {"3100", "Update Rate"},
      {"3150", "Warning Bell Thresholds"},
      {"4200", "About OVA"},
  };
  for (const Case& c : cases) {
    // Without this, At("closed") could answer with the checkpoint of the case before.
    checkpoints.clear();
    platform::user::ResetForTest();
    FreshTrace();
    UseMachine("three_drives.pc");
    EXPECT_EQ(Run(std::string("menu ") + c.command + "\nwait 100\nkey Escape\ncheck closed\n"), 0);
    const auto captions = Trace("caption");
    bool opened = false;
    // Field 0 is the trace line's kind and field 1 the text; one match among all captions is
    // enough.
    for (const auto& line : captions) opened = opened || line[1] == c.caption;
    EXPECT_TRUE(opened) << c.command;
    EXPECT_TRUE(At("closed").visible) << c.command;
    EXPECT_EQ(LiveProcInstances(), 0) << c.command;
  }
}

}  // namespace
}  // namespace kova_test

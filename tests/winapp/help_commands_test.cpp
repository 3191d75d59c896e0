// The Help menu of the program's window: Contents, Search and Help On Help open the help window
// where a person expects it, and closing the program's window closes the help window with it.
#include <map>
#include <string>

#include "platform/user/session.h"
#include "platform/user/user.h"
#include "tests/winapp/kova_session.h"
#include "winstate/window_state.h"

namespace kova_test {
namespace {

std::string& Noted(const std::string& name) {
  static std::map<std::string, std::string> noted;
  return noted[name];
}

// "help NAME": which file and topic the help window shows.
bool NoteHelp(const std::string& name, std::string*) {
  const platform::user::HelpPlace p = platform::user::ShownHelpTopic();
  Noted(name) = std::string(p.file) + " " + p.topic;
  return true;
}

class HelpCommands : public KovaSession {
 protected:
  void SetUp() override {
    KovaSession::SetUp();
    platform::user::RegisterScriptCommand("help", NoteHelp);
    UseMachine("three_drives.pc");
  }
};

TEST_F(HelpCommands, TheHelpMenuOpensTheHelpWindowAndClosingTheProgramClosesIt) {
  EXPECT_EQ(Run("wait 200\n" + MenuItem(IDM_HELP_CONTENTS) +
                "wait 100\nhelp contents\n"
                "click 150 100\n"  // back to the program's window (its caption): its menu is the
                                   // active one
                + MenuItem(IDM_HELP_SEARCH) +
                "wait 100\ntype drives m\nkey Enter\nkey Enter\nwait 100\nhelp search\n"
                "click 150 100\n" +
                MenuItem(IDM_HELP_ON_HELP) + "wait 100\nhelp onhelp\n" +
                Command(IDM_EXIT)),  // Exit: the program ends before the script does
            0);
  EXPECT_EQ(Noted("contents"), "KOVA.HLP contents");
  EXPECT_EQ(Noted("search"), "KOVA.HLP drives");
  EXPECT_EQ(Noted("onhelp"), "WINHELP.HLP contents");
  // Nothing else closed it: the script had not ended, so the session closed no window.
  EXPECT_EQ(FindWindow("OvametricHelp", nullptr), nullptr)
      << "the window's destruction told the help engine to quit";
  const auto calls = Trace("winhelp");
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"winhelp", "KOVA.HLP", "0003"}));
  EXPECT_EQ(calls[1], (std::vector<std::string>{"winhelp", "KOVA.HLP", "0105"}));
  EXPECT_EQ(calls[2], (std::vector<std::string>{"winhelp", "WINHELP.HLP", "0004"}));
  EXPECT_EQ(calls[3], (std::vector<std::string>{"winhelp", "KOVA.HLP", "0002"}));
}

}  // namespace
}  // namespace kova_test

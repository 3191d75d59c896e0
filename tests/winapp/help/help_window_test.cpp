// The help window on a headless desktop, driven by scripts as a person would: the contents, a
// link followed from the keyboard, Back, the keyword search (one topic, several, a keyword given
// by the caller), help on using help, and HELP_QUIT closing it.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/help/help_document.h"
#include "platform/user/help/help_search.h"
#include "platform/user/session.h"
#include "platform/user/user.h"
#include "resources/kova_resources.h"
#include "tests/support/golden_image.h"

namespace {

using platform::gdi::Surface;

namespace help = platform::user::help;

// What the Search dialog showed when the script said "search NAME".
struct SearchNote {
  int keywords = 0;  // items of the keyword list
  int selected = -1;
  int top = -1;
  int rows = 0;  // rows the keyword list shows
  std::string word;
  std::vector<std::string> topics;
  bool goTo = false;  // Go To enabled
};
std::map<std::string, SearchNote>& Searches() {
  static std::map<std::string, SearchNote> notes;
  return notes;
}

bool NoteSearch(const std::string& name, std::string* error) {
  HWND dialog = platform::user::ScriptDialog();
  HWND list = GetDlgItem(dialog, help::kKeywordListId);
  if (list == nullptr) {
    *error = "no Search dialog";
    return false;
  }
  SearchNote n;
  n.keywords = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  n.selected = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  n.top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
  RECT client;
  GetClientRect(list, &client);
  n.rows = client.bottom / static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  char word[256] = {};
  GetDlgItemText(dialog, help::kSearchWordId, word, sizeof word);
  n.word = word;
  HWND topics = GetDlgItem(dialog, help::kTopicListId);
  for (int i = 0; i < static_cast<int>(SendMessage(topics, LB_GETCOUNT, 0, 0)); ++i) {
    char title[256] = {};
    SendMessage(topics, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(title));
    n.topics.push_back(title);
  }
  n.goTo = IsWindowEnabled(GetDlgItem(dialog, help::kGoToId)) != FALSE;
  Searches()[name] = n;
  return true;
}

// "click-item ID 20 5" twice: a double click on the first row of a list.
std::string DoubleClickFirstRow(int id) {
  const std::string click = "click-item " + std::to_string(id) + " 20 5\n";
  return click + click;
}

std::map<std::string, Surface>& Pictures() {
  static std::map<std::string, Surface> pictures;
  return pictures;
}

// "picture NAME": keeps the desktop as it is now.
bool TakePicture(const std::string& name, std::string*) {
  Pictures()[name] = platform::user::ComposeDesktop();
  return true;
}

std::map<std::string, std::string>& Places() {
  static std::map<std::string, std::string> places;
  return places;
}

std::string ShownNow() {
  const platform::user::HelpPlace p = platform::user::ShownHelpTopic();
  return std::string(p.file) + " " + p.topic;
}

// "place NAME": notes which file and topic the help window shows, and its caption.
bool NotePlace(const std::string& name, std::string*) {
  char caption[64] = {};
  GetWindowText(FindWindow("OvametricHelp", nullptr), caption, sizeof caption);
  Places()[name] = ShownNow() + " | " + caption;
  return true;
}

std::map<std::string, int>& Scrolled() {
  static std::map<std::string, int> scrolled;
  return scrolled;
}

// "scrolled NAME": notes where the help window's scroll bar stands (-1: it shows none).
bool NoteScroll(const std::string& name, std::string*) {
  HWND help = FindWindow("OvametricHelp", nullptr);
  int position = -1;
  for (HWND child = GetWindow(help, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char kind[16] = {};
    GetClassName(child, kind, sizeof kind);
    if (std::string(kind) == "ScrollBar" && IsWindowVisible(child))
      position = GetScrollPos(child, SB_CTL);
  }
  Scrolled()[name] = position;
  return true;
}

// "quit": what the program's window does when it is destroyed.
bool QuitHelp(const std::string&, std::string* error) {
  if (!WinHelp(nullptr, "KOVA.HLP", HELP_QUIT, 0))
    *error = "HELP_QUIT failed";
  return error->empty();
}

class HelpWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::user::ResetForTest();
    resources::RegisterKovaResources();  // the program's help file, KOVA.HLP
    platform::user::RegisterScriptCommand("picture", TakePicture);
    platform::user::RegisterScriptCommand("place", NotePlace);
    platform::user::RegisterScriptCommand("quit", QuitHelp);
    platform::user::RegisterScriptCommand("search", NoteSearch);
    Searches().clear();
    platform::user::RegisterScriptCommand("scrolled", NoteScroll);
    Pictures().clear();
    Scrolled().clear();
    Places().clear();
  }
  void TearDown() override {
    WinHelp(nullptr, "KOVA.HLP", HELP_QUIT, 0);
    EXPECT_EQ(platform::user::LiveDialogs(), 0);
  }
  // Gives the help window its messages until the script has run to its end (the session then
  // closes every window).
  void Run(const std::string& script) {
    platform::user::LoadScriptText(script, OVAMETRIC_BINARY_DIR);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    EXPECT_EQ(platform::user::ScriptErrors(), "");
  }
};

TEST_F(HelpWindow, OpensOnTheContentsAndFollowsLinksAndBack) {
  ASSERT_TRUE(WinHelp(nullptr, "KOVA.HLP", HELP_CONTENTS, 0));
  Run("picture contents\n"
      "key Tab\nkey Tab\n"  // the second link: the table view
      "picture focused\n"
      "key Enter\nplace followed\npicture table\n"
      "key Alt+B\nplace back\n");
  EXPECT_EQ(Places()["followed"], "KOVA.HLP table | Ovametric Help");
  EXPECT_EQ(Places()["back"], "KOVA.HLP contents | Ovametric Help");
  EXPECT_TRUE(test_support::MatchesGolden("help_contents", Pictures()["contents"]));
  EXPECT_TRUE(test_support::MatchesGolden("help_link_focused", Pictures()["focused"]));
  EXPECT_TRUE(test_support::MatchesGolden("help_table_topic", Pictures()["table"]));
}

TEST_F(HelpWindow, SearchListsTheKeywordsTopicsAndGoesToTheOneChosen) {
  struct Case {
    const char* typed;
    std::string script;  // after the word is typed
    const char* shown;
  } cases[] = {
      {"ala", "key Enter\nkey Enter\n", "KOVA.HLP alarm"},
      {"refresh", "key Enter\nkey Enter\n", "KOVA.HLP window"},  // the first of two
      {"refresh", "key Enter\nkey Down\nkey Enter\n", "KOVA.HLP rate"},
      {"pri", "key Down\nkey Down\nkey Enter\nkey Enter\n",
       "KOVA.HLP printing"},  // the third keyword from the first that begins so: "printer"
      {"ala", DoubleClickFirstRow(help::kKeywordListId) + DoubleClickFirstRow(help::kTopicListId),
       "KOVA.HLP alarm"},
      {"pri", "key Escape\n", "KOVA.HLP contents"},
      {"zzz", "key Enter\nkey Escape\n", "KOVA.HLP contents"},  // nothing selected: a beep
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + ": " + c.script);
    SetUp();
    ASSERT_TRUE(WinHelp(nullptr, "KOVA.HLP", HELP_PARTIALKEY, 0));
    Run(std::string("type ") + c.typed + "\npicture search\n" + c.script + "place end\n");
    EXPECT_EQ(Places()["end"], std::string(c.shown) + " | Ovametric Help");
    if (std::string(c.typed) == "pri" && c.script == "key Escape\n") {
      EXPECT_TRUE(test_support::MatchesGolden("help_search_pri", Pictures()["search"]));
    }
  }
  SetUp();
  ASSERT_TRUE(WinHelp(nullptr, "KOVA.HLP", HELP_PARTIALKEY, 0));
  Run("type refresh\nsearch typed\nkey Enter\nsearch shown\npicture topics\n"
      "type x\nsearch changed\nkey Escape\n");
  EXPECT_TRUE(Searches()["typed"].topics.empty());
  EXPECT_FALSE(Searches()["typed"].goTo);
  EXPECT_EQ(Searches()["shown"].topics.size(), 2u);
  EXPECT_TRUE(Searches()["shown"].goTo);
  EXPECT_TRUE(test_support::MatchesGolden("help_search_topics", Pictures()["topics"]));
  // The focus went to the topics: a letter typed there picks a topic, the keyword stays.
  EXPECT_EQ(Searches()["changed"].word, "refresh");
}

TEST_F(HelpWindow, SearchWalksEveryKeywordAsItIsTyped) {
  const help::HelpDocument* document = help::FindHelpDocument("KOVA.HLP");
  ASSERT_NE(document, nullptr);
  const std::vector<help::KeywordEntry> index = help::KeywordIndex(*document);
  ASSERT_GE(index.size(), 60u);
  std::string script = "search open\n";
  for (size_t i = 0; i < index.size(); ++i)
    script += "key End\nkey Shift+Home\ntype " + index[i].keyword + "\nsearch " +
              std::to_string(i) + "\n";
  // The keys of the list work from the edit; the list gives the edit its keyword.
  script += "key Home\nkey Shift+End\ntype a\nkey Down\nsearch down\nkey PageDown\nsearch page\n";
  ASSERT_TRUE(WinHelp(nullptr, "KOVA.HLP", HELP_PARTIALKEY, 0));
  Run(script + "key Escape\n");
  EXPECT_EQ(Searches()["open"].keywords, static_cast<int>(index.size()));
  EXPECT_EQ(Searches()["open"].selected, 0) << "an empty word: the first keyword";
  for (size_t i = 0; i < index.size(); ++i) {
    SCOPED_TRACE(index[i].keyword);
    const SearchNote& n = Searches()[std::to_string(i)];
    EXPECT_EQ(n.selected, static_cast<int>(i));
    EXPECT_LE(n.top, static_cast<int>(i));
    EXPECT_LT(static_cast<int>(i), n.top + n.rows) << "in view";
    EXPECT_EQ(n.word, index[i].keyword);
  }
  const SearchNote& down = Searches()["down"];
  EXPECT_EQ(down.word, index[static_cast<size_t>(down.selected)].keyword);
  EXPECT_EQ(std::tolower(index[static_cast<size_t>(down.selected - 1)].keyword[0]), 'a')
      << "Down from the first keyword that begins with the letter";
  const SearchNote& page = Searches()["page"];
  EXPECT_EQ(page.selected, down.selected + page.rows - 1);
  EXPECT_EQ(page.word, index[static_cast<size_t>(page.selected)].keyword);
}

TEST_F(HelpWindow, AKeywordOfOneTopicGoesStraightToIt) {
  const char* keyword = "drives menu";
  ASSERT_TRUE(WinHelp(nullptr, "KOVA.HLP", HELP_PARTIALKEY, reinterpret_cast<uintptr_t>(keyword)));
  EXPECT_EQ(ShownNow(), "KOVA.HLP drives");
  Run("place shown\n");
  EXPECT_EQ(Places()["shown"], "KOVA.HLP drives | Ovametric Help") << "no search dialog was needed";
  // A keyword of several topics asks, with the keyword typed.
  SetUp();
  const char* several = "refresh";
  ASSERT_TRUE(WinHelp(nullptr, "KOVA.HLP", HELP_PARTIALKEY, reinterpret_cast<uintptr_t>(several)));
  Run("search asked\nkey Enter\nkey Enter\nplace chosen\n");
  EXPECT_EQ(Searches()["asked"].word, "refresh");
  EXPECT_EQ(Places()["chosen"], "KOVA.HLP window | Ovametric Help");
}

TEST_F(HelpWindow, HelpOnHelpAndQuit) {
  ASSERT_TRUE(WinHelp(nullptr, "KOVA.HLP", HELP_CONTENTS, 0));
  ASSERT_TRUE(WinHelp(nullptr, "WINHELP.HLP", HELP_HELPONHELP, 0));
  EXPECT_EQ(ShownNow(), "WINHELP.HLP contents");
  Run("picture helponhelp\nkey Alt+B\nplace back\nquit\nplace quit\n");
  EXPECT_EQ(Places()["back"], "KOVA.HLP contents | Ovametric Help")
      << "back into the program's own help";
  EXPECT_TRUE(test_support::MatchesGolden("help_on_help", Pictures()["helponhelp"]));
  EXPECT_EQ(Places()["quit"], "  | ") << "HELP_QUIT closed the window while it was up";
  EXPECT_EQ(ShownNow(), " ");
  EXPECT_TRUE(WinHelp(nullptr, "KOVA.HLP", HELP_QUIT, 0)) << "quitting a closed help is no error";
}

// The wheel over the help window scrolls its topic three lines a notch, down and back up; over
// its scroll bar too; over the desktop beside it nothing moves.
TEST_F(HelpWindow, TheWheelScrollsTheTopic) {
  platform::user::ResetForTest(640, 200);  // too low for the contents topic
  resources::RegisterKovaResources();
  ASSERT_TRUE(WinHelp(nullptr, "KOVA.HLP", HELP_CONTENTS, 0));
  RECT help = {};
  GetWindowRect(FindWindow("OvametricHelp", nullptr), &help);
  const std::string text = std::to_string((help.left + help.right) / 2) + " " +
                           std::to_string((help.top + help.bottom) / 2) + " ";
  const std::string bar =
      std::to_string(help.right - 8) + " " + std::to_string((help.top + help.bottom) / 2) + " ";
  const std::string desktop = std::to_string(help.left > 10 ? 2 : 636) + " 100 ";
  Run("scrolled top\n"
      "wheel " +
      text +
      "-1\nscrolled down\n"
      "wheel " +
      bar +
      "-1\nscrolled further\n"
      "wheel " +
      desktop +
      "-1\nscrolled beside\n"
      "wheel " +
      text + "2\nscrolled back\n");
  ASSERT_EQ(Scrolled()["top"], 0) << "the topic is longer than the window";
  EXPECT_EQ(Scrolled()["down"], 3 * 16) << "three lines of 16 pixels";
  EXPECT_EQ(Scrolled()["further"], 6 * 16) << "over the scroll bar itself";
  EXPECT_EQ(Scrolled()["beside"], 6 * 16);
  EXPECT_EQ(Scrolled()["back"], 0);
}

TEST_F(HelpWindow, AHelpFileThatIsNotBuiltInIsRefusedWithAMessage) {
  platform::user::LoadScriptText("picture message\nkey Enter\n", OVAMETRIC_BINARY_DIR);
  EXPECT_FALSE(WinHelp(nullptr, "OTHER.HLP", HELP_CONTENTS, 0));
  EXPECT_EQ(FindWindow("OvametricHelp", nullptr), nullptr);
  EXPECT_EQ(Pictures().count("message"), 1u) << "the message box was up";
  EXPECT_FALSE(WinHelp(nullptr, "KOVA.HLP", HELP_CONTEXT, 7)) << "commands it does not know";
}

}  // namespace

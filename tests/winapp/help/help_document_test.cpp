// The help files' text form; the help files WinHelp finds, the program's and the engine's own:
// every link leads to a topic, every topic can be reached from the contents, and every topic but
// the contents can be found by a keyword.
#include "platform/user/help/help_document.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/user/help/help_files.h"
#include "resources/kova_resources.h"

namespace {

using platform::user::help::HelpDocument;
using platform::user::help::ParagraphKind;

// One small text drives every rule of the parser, and the result is checked field by field. Faulty
// input does not stop the parse: each fault adds one entry to problems, and the rest of the
// document is still built.
TEST(HelpDocument, ReadsTopicsParagraphsAndLinks) {
  std::vector<std::string> problems;
  const HelpDocument d = platform::user::help::ParseHelpDocument("T.HLP",
                                                                 "; a comment\n"
                                                                 "@file Test Help\n"
                                                                 "@topic one First topic\n"
                                                                 "@keys alpha; Beta ;; gamma\n"
                                                                 "A paragraph\n"
                                                                 "on two lines, [to two](two).\n"
                                                                 "\n"
                                                                 "- an item with [x] and a[b](c\n"
                                                                 "## A heading\n"
                                                                 "@topic two\n"
                                                                 "[Back](one)[gone](nowhere)\n"
                                                                 "@bogus line\n"
                                                                 "@topic one Again\n",
                                                                 &problems);
  EXPECT_EQ(d.title, "Test Help");
  // The text holds three @topic lines, but the last reuses the id "one". It is reported and adds
  // no topic, so the first keeps its title and paragraphs.
  ASSERT_EQ(d.topics.size(), 2u);
  EXPECT_EQ(d.topics[0].title, "First topic");
  EXPECT_EQ(d.topics[1].title, "two");  // no title: the id
  // Keywords are split at semicolons and trimmed, their case is kept, and the empty entry between
  // ";;" is dropped.
  EXPECT_EQ(d.topics[0].keywords, (std::vector<std::string>{"alpha", "Beta", "gamma"}));
  const auto& p = d.topics[0].paragraphs;
  // The two text lines join with a space into one paragraph, which the blank line ends; "- " and
  // "## " each start a paragraph of their own kind, which makes three.
  ASSERT_EQ(p.size(), 3u);
  // The link cuts its paragraph into three spans: the text before it, the link, and the full stop
  // after it.
  ASSERT_EQ(p[0].spans.size(), 3u);
  EXPECT_EQ(p[0].spans[0].text, "A paragraph on two lines, ");
  EXPECT_EQ(p[0].spans[1].text, "to two");
  EXPECT_EQ(p[0].spans[1].link, "two");
  EXPECT_EQ(p[0].spans[2].text, ".");
  EXPECT_EQ(p[1].kind, ParagraphKind::kItem);
  ASSERT_EQ(p[1].spans.size(), 1u) << "brackets that make no link stay text";
  EXPECT_EQ(p[1].spans[0].text, "an item with [x] and a[b](c");
  EXPECT_EQ(p[2].kind, ParagraphKind::kHeading);
  const auto& back = d.topics[1].paragraphs.at(0).spans;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].link, "one");
  EXPECT_EQ(back[1].text, "gone");
  EXPECT_EQ(back[1].link, "") << "a link to a missing topic is kept as text";
  // The unknown line, the second topic "one" and the missing link are reported.
  EXPECT_EQ(problems.size(), 3u);
}

// The two topics give five different keywords, sorted without regard to case: print, Printer,
// printing, rate, update rate.
TEST(HelpDocument, KeywordsMatchByTheirStartThenAnywhere) {
  const HelpDocument d = platform::user::help::ParseHelpDocument(
      "T.HLP", "@topic a A\n@keys print; Printer; update rate\n@topic b B\n@keys printing; rate\n",
      nullptr);
  const auto index = platform::user::help::KeywordIndex(d);
  auto words = [&](const std::string& typed) {
    std::vector<std::string> out;
    for (const auto* e : platform::user::help::MatchKeywords(index, typed))
      out.push_back(e->keyword);
    return out;
  };
  EXPECT_EQ(words("PRI"), (std::vector<std::string>{"print", "Printer", "printing"}));
  // "update rate" also contains the word, but matches inside a keyword count only when no keyword
  // starts with what was typed.
  EXPECT_EQ(words("rate"), (std::vector<std::string>{"rate"}));
  EXPECT_EQ(words("ate"), (std::vector<std::string>{"rate", "update rate"}));  // no start: within
  // An empty word is the start of every keyword, so the whole index comes back.
  EXPECT_EQ(words("").size(), 5u);
  EXPECT_TRUE(words("zebra").empty());
}

TEST(BuiltInHelp, EveryTopicIsReachableAndFoundByAKeyword) {
  resources::RegisterKovaResources();
  for (const char* name : {"KOVA.HLP", "WINHELP.HLP"}) {
    SCOPED_TRACE(name);
    const platform::user::HelpFileText* file = platform::user::help::FindHelpFile(name);
    ASSERT_NE(file, nullptr);
    std::vector<std::string> problems;
    const HelpDocument d =
        platform::user::help::ParseHelpDocument(file->name, file->text, &problems);
    // ADD_FAILURE does not end the test, so one run lists all the problems of both files.
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
    // The walk below starts at topic 0, the contents, and reads it without a check, so an empty
    // document must stop here.
    ASSERT_FALSE(d.topics.empty());
    std::set<int> reached = {0};
    std::vector<int> work = {0};
    // Follows links from the contents until no new topic turns up. A topic is pushed only when
    // insert adds its index for the first time, so topics that link back to each other, say 0 to 1
    // and 1 to 0, cannot loop forever. Links to missing topics were emptied by the parser and are
    // skipped.
    while (!work.empty()) {
      const int t = work.back();
      work.pop_back();
      for (const auto& paragraph : d.topics[t].paragraphs)
        for (const auto& span : paragraph.spans)
          if (!span.link.empty() && reached.insert(d.IndexOf(span.link)).second)
            work.push_back(d.IndexOf(span.link));
    }
    EXPECT_EQ(reached.size(), d.topics.size());
    // Starts at 1 because the contents topic needs no keyword.
    for (size_t t = 1; t < d.topics.size(); ++t)
      EXPECT_FALSE(d.topics[t].keywords.empty()) << d.topics[t].id;
  }
  // The engine finds a file by its name alone, in any case.
  EXPECT_EQ(platform::user::help::FindHelpDocument("C:\\WINDOWS\\kova.hlp")->name, "KOVA.HLP");
  EXPECT_EQ(platform::user::help::FindHelpDocument("WINHELP.HLP")->title, "How to Use Help");
  EXPECT_EQ(platform::user::help::FindHelpDocument("OTHER.HLP"), nullptr);
}

// A program's help files are found once it has registered them; a file without topics is none.
TEST(RegisteredHelp, FoundByNameOnceRegistered) {
  // Static, so the table outlives this test: nothing here unregisters it, and later lookups in the
  // same process may still meet it.
  static const platform::user::HelpFileText kFiles[] = {
      {"TEST.HLP", "@file Test Help\n@topic contents Contents\nText.\n"},
      {"EMPTY.HLP", "; nothing but a comment\n"},
  };
  // This must run before the registration below, or the file would already be found.
  EXPECT_EQ(platform::user::help::FindHelpDocument("TEST.HLP"), nullptr);
  // A table with a count of zero is refused.
  EXPECT_FALSE(platform::user::RegisterHelpFiles(kFiles, 0));
  ASSERT_TRUE(platform::user::RegisterHelpFiles(kFiles, 2));
  EXPECT_TRUE(platform::user::RegisterHelpFiles(kFiles, 2)) << "the same table again";
  // The folder is ignored and case does not matter, with forward slashes as with backslashes.
  ASSERT_NE(platform::user::help::FindHelpDocument("/usr/share/help/test.hlp"), nullptr);
  EXPECT_EQ(platform::user::help::FindHelpDocument("test.hlp")->title, "Test Help");
  // Its table was accepted above all the same: a file without topics fails at lookup, not at
  // registration.
  EXPECT_EQ(platform::user::help::FindHelpDocument("EMPTY.HLP"), nullptr);
  // The engine's own file is still found after a program has registered its files.
  EXPECT_EQ(platform::user::help::FindHelpDocument("WINHELP.HLP")->title, "How to Use Help");
}

}  // namespace

// The help files' text form: "@file TITLE", "@topic ID TITLE", "@keys A; B", "## heading",
// "- item", "[text](id)" links; ';' starts a comment line, an empty line ends a paragraph.
#include "platform/user/help/help_document.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "platform/user/help/help_files.h"

namespace platform::user::help {

namespace {

// Turns help text into a HelpDocument and answers lookups on it. ParseHelpDocument gathers lines
// into one pending paragraph, cuts it into spans when it ends, and checks links only once the
// whole text is read. FindHelpDocument keeps parsed documents in a static map, so later lookups
// reuse them. KeywordIndex merges the topics' keywords regardless of case, and MatchKeywords
// searches that index and returns pointers into it, so the index must outlive the matches.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Splits a paragraph's text into plain spans and links.
std::vector<Span> SpansOf(const std::string& text) {
  std::vector<Span> spans;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('[', at);
    const size_t middle = open == std::string::npos ? open : text.find("](", open);
    const size_t close = middle == std::string::npos ? middle : text.find(')', middle);
    // A second "[" before the "](" means the first one is ordinary text. For "[a [b](c)" the first
    // pass emits "[", the next adds "a " to it and then makes the link b to c.
    const bool isLink = close != std::string::npos && text.find('[', open + 1) > middle;
    if (!isLink) {
      const size_t end = open == std::string::npos ? text.size() : open + 1;
      if (!spans.empty() && spans.back().link.empty())
        spans.back().text += text.substr(at, end - at);
      else
        spans.push_back({text.substr(at, end - at), ""});
      // Moves past at least the "[" that opened no link, so the loop always advances.
      at = end;
      continue;
    }
    if (open > at) {
      if (!spans.empty() && spans.back().link.empty())
        spans.back().text += text.substr(at, open - at);
      else
        spans.push_back({text.substr(at, open - at), ""});
    }
    // In "See [Alarm](alarm)" open is 4, middle 10 and close 17, which gives the text at 5 and the
    // link at 12, both 5 characters long.
    spans.push_back(
        {text.substr(open + 1, middle - open - 1), text.substr(middle + 2, close - middle - 2)});
    at = close + 1;
  }
  return spans;
}

}  // namespace

int HelpDocument::IndexOf(const std::string& id) const {
  for (size_t i = 0; i < topics.size(); ++i)
    if (topics[i].id == id)
      return static_cast<int>(i);
  return -1;
}

HelpDocument ParseHelpDocument(const std::string& name, const std::string& text,
                               std::vector<std::string>* problems) {
  HelpDocument document;
  document.name = name;
  document.title = name;
  auto complain = [&](int line, const std::string& what) {
    if (problems != nullptr)
      problems->push_back(name + ":" + std::to_string(line) + ": " + what);
  };
  std::istringstream lines(text);
  std::string line;
  std::string pending;
  ParagraphKind kind = ParagraphKind::kText;
  int number = 0;
  // Ends the paragraph being gathered and goes back to plain text for the next one. It is harmless
  // when nothing is pending, so callers need not check.
  auto finish = [&] {
    if (!pending.empty() && !document.topics.empty())
      document.topics.back().paragraphs.push_back({kind, SpansOf(pending)});
    pending.clear();
    kind = ParagraphKind::kText;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const std::string trimmed = Trim(line);
    // Skipped before the test for an empty line, so a comment inside a paragraph does not split
    // it.
    if (!trimmed.empty() && trimmed[0] == ';')
      continue;
    if (trimmed.empty()) {
      finish();
      continue;
    }
    if (trimmed[0] == '@') {
      // Must come before the directive is handled: a new topic would otherwise receive the last
      // paragraph of the one before it.
      finish();
      const size_t space = trimmed.find(' ');
      const std::string directive = trimmed.substr(0, space);
      const std::string rest = space == std::string::npos ? "" : Trim(trimmed.substr(space));
      if (directive == "@file") {
        document.title = rest;
      } else if (directive == "@topic") {
        // "@topic alarm Setting the alarm" gives the id "alarm" and the title "Setting the alarm";
        // without a title the id stands in for it.
        const size_t gap = rest.find(' ');
        Topic topic;
        topic.id = rest.substr(0, gap);
        topic.title = gap == std::string::npos ? topic.id : Trim(rest.substr(gap));
        if (topic.id.empty() || document.IndexOf(topic.id) >= 0)
          complain(number, "a topic needs an id of its own");
        else
          document.topics.push_back(topic);
      } else if (directive == "@keys" && !document.topics.empty()) {
        std::istringstream words(rest);
        std::string word;
        while (std::getline(words, word, ';'))
          if (!Trim(word).empty())
            document.topics.back().keywords.push_back(Trim(word));
      } else {
        complain(number, "unknown line " + directive);
      }
      continue;
    }
    if (document.topics.empty()) {
      complain(number, "text before the first topic");
      continue;
    }
    if (trimmed.rfind("## ", 0) == 0 || trimmed.rfind("- ", 0) == 0) {
      finish();
      kind = trimmed[0] == '#' ? ParagraphKind::kHeading : ParagraphKind::kItem;
      // Dropping two characters removes "- " whole but leaves the blank of "## ", which Trim then
      // takes off.
      pending = Trim(trimmed.substr(2));
      // A heading is complete on its own line, while an item stays pending so that the lines after
      // it continue its text.
      if (kind == ParagraphKind::kHeading)
        finish();
      continue;
    }
    pending += pending.empty() ? trimmed : " " + trimmed;
  }
  // The text may end without an empty line, which would leave the last paragraph pending.
  finish();
  // Links to topics that do not exist are kept as plain text.
  for (Topic& topic : document.topics)
    for (Paragraph& paragraph : topic.paragraphs)
      for (Span& span : paragraph.spans)
        if (!span.link.empty() && document.IndexOf(span.link) < 0) {
          // Checked after parsing, so a link may point to a topic further down. The line is no
          // longer known by then, hence 0.
          complain(0, "topic " + topic.id + " links to a missing topic " + span.link);
          span.link.clear();
        }
  return document;
}

const HelpDocument* FindHelpDocument(const char* fileName) {
  const HelpFileText* file = FindHelpFile(fileName);
  if (file == nullptr)
    return nullptr;
  // Parsed once per file: the tables outlive the program, so their texts name them.
  static std::map<const char*, HelpDocument> parsed;
  // Keyed by the address of the text, not its contents. Adding to a std::map does not move its
  // entries, so pointers handed out earlier stay valid.
  auto it = parsed.find(file->text);
  if (it == parsed.end())
    it = parsed.emplace(file->text, ParseHelpDocument(file->name, file->text, nullptr)).first;
  // A file without topics counts as not found, which spares callers a document with no contents
  // page.
  return it->second.topics.empty() ? nullptr : &it->second;
}

std::vector<KeywordEntry> KeywordIndex(const HelpDocument& document) {
  std::map<std::string, KeywordEntry> byKey;
  for (size_t t = 0; t < document.topics.size(); ++t)
    for (const std::string& keyword : document.topics[t].keywords) {
      // "Alarm" and "alarm" share one entry, which keeps the spelling met first. The map's order
      // of lower-case keys becomes the order of the index.
      KeywordEntry& entry = byKey[Lower(keyword)];
      if (entry.keyword.empty())
        entry.keyword = keyword;
      // A topic that lists the same keyword twice is entered once.
      if (std::find(entry.topics.begin(), entry.topics.end(), static_cast<int>(t)) ==
          entry.topics.end())
        entry.topics.push_back(static_cast<int>(t));
    }
  std::vector<KeywordEntry> index;
  for (auto& [key, entry] : byKey) index.push_back(entry);
  return index;
}

std::vector<const KeywordEntry*> MatchKeywords(const std::vector<KeywordEntry>& index,
                                               const std::string& typed) {
  const std::string wanted = Lower(Trim(typed));
  std::vector<const KeywordEntry*> matches;
  // rfind from position 0 can match only at the start. With "larm" typed, "Alarm" fails here and
  // is found by the second pass, which runs only when this one finds nothing. An empty string
  // matches at the start of every keyword.
  for (const KeywordEntry& entry : index)
    if (Lower(entry.keyword).rfind(wanted, 0) == 0)
      matches.push_back(&entry);
  if (matches.empty())
    for (const KeywordEntry& entry : index)
      if (Lower(entry.keyword).find(wanted) != std::string::npos)
        matches.push_back(&entry);
  return matches;
}

}  // namespace platform::user::help

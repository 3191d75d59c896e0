// Help files as topics: parsed from their readable text, each topic a title, its keywords and
// paragraphs of plain text and links to other topics.
#pragma once

#include <string>
#include <vector>

namespace platform::user::help {

struct Span {
  std::string text;
  std::string link;  // the topic a link goes to; empty for plain text
};

enum class ParagraphKind { kText, kHeading, kItem };

struct Paragraph {
  ParagraphKind kind = ParagraphKind::kText;
  std::vector<Span> spans;
};

struct Topic {
  std::string id;
  std::string title;
  std::vector<std::string> keywords;
  std::vector<Paragraph> paragraphs;
};

struct HelpDocument {
  std::string name;           // "KOVA.HLP"
  std::string title;          // the help window's caption
  std::vector<Topic> topics;  // the first is the contents
  // The topic's index, -1 when there is none.
  int IndexOf(const std::string& id) const;
};

// Parses the text of a help file. Lines that are not understood, and links to topics the file
// does not have, are listed in *problems (may be null) and left out.
HelpDocument ParseHelpDocument(const std::string& name, const std::string& text,
                               std::vector<std::string>* problems);

// The help file `fileName` names (its last path component, in any case; see FindHelpFile),
// parsed once; null when there is none.
const HelpDocument* FindHelpDocument(const char* fileName);

// Every keyword of a document with the topics that carry it, in alphabetical order regardless
// of case.
struct KeywordEntry {
  std::string keyword;
  std::vector<int> topics;
};
std::vector<KeywordEntry> KeywordIndex(const HelpDocument& document);
// The entries whose keyword begins with `typed` (regardless of case); when none does, those that
// contain it. All entries when `typed` is empty.
std::vector<const KeywordEntry*> MatchKeywords(const std::vector<KeywordEntry>& index,
                                               const std::string& typed);

}  // namespace platform::user::help

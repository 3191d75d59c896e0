// ova's report read by fields, as a user's script would read it: the figures are the words
// before "MB", "MB" and the one ending in "%", wherever they stand, so that a drive of any size
// (a total wider than its seven columns pushes the rest of the line right) reads the same.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace test_support {

struct OvaFigures {
  char symbol = ' ';
  char letter = '\0';
  std::string label;    // without the blanks that pad it
  std::string total;    // megabytes as printed, "264212.1"
  std::string free;     // megabytes as printed
  std::string percent;  // as printed, without the percent sign
};

// The figures of a drive line ("S L: LABEL  TOTAL MB  FREE MB  PERCENT%"); none for any other
// line (header, rule, OFFLINE line, the Total line, a line cut short).
std::optional<OvaFigures> OvaDriveFigures(const std::string& line);

// Every drive line of a report, by drive letter.
std::map<char, OvaFigures> OvaDrives(const std::string& report);

}  // namespace test_support

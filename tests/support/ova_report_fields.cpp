/*
 * Tells a drive line by its fixed first five characters, takes the figures by counting words back
 * from its end, and gathers the lines that pass into a map by drive letter.
 */
#include "tests/support/ova_report_fields.h"

#include <sstream>
#include <vector>

namespace test_support {

std::optional<OvaFigures> OvaDriveFigures(const std::string& line) {
  // The length test comes first because it guards the indexing after it. "  Total:" fails here,
  // with 'o' where the colon belongs.
  if (line.size() < 6 || line[1] != ' ' || line[3] != ':' || line[4] != ' ' || line[2] < 'A' ||
      line[2] > 'Z')
    return std::nullopt;
  // The last five words; the label before them may hold blanks of its own.
  std::vector<std::string> words;
  std::vector<size_t> starts;
  size_t at = 5;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(' ', at);
    if (start == std::string::npos)
      break;
    // The last word has no blank after it; min turns npos into the line's end.
    const size_t end = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, end - start));
    starts.push_back(start);
    at = end;
  }
  const size_t n = words.size();
  // n < 5 must be tested first, since n is unsigned and n - 4 would wrap.
  if (n < 5 || words[n - 4] != "MB" || words[n - 2] != "MB" || words[n - 1].size() < 2 ||
      words[n - 1].back() != '%')
    return std::nullopt;
  OvaFigures figures;
  figures.symbol = line[0];
  figures.letter = line[2];
  const std::string label = line.substr(5, starts[n - 5] - 5);
  // For an all-blank label npos + 1 wraps to 0, which gives "".
  figures.label = label.substr(0, label.find_last_not_of(' ') + 1);
  figures.total = words[n - 5];
  figures.free = words[n - 3];
  figures.percent = words[n - 1].substr(0, words[n - 1].size() - 1);
  return figures;
}

std::map<char, OvaFigures> OvaDrives(const std::string& report) {
  std::map<char, OvaFigures> drives;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    if (const std::optional<OvaFigures> figures = OvaDriveFigures(line))
      drives[figures->letter] = *figures;
  }
  return drives;
}

}  // namespace test_support

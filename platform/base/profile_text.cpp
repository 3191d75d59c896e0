/*
 * Splits profile text into classified lines whose names and values are views into the caller's
 * text, which must therefore stay alive and unchanged while they are used. NextProfileLine finds
 * the bounds of one line and has Classify fill in the rest; ParseProfileText and ParseProfileKeys
 * both loop over it. ReadProfileFile supplies such a text from disk, and ValueWithoutComment is a
 * separate step for callers whose syntax allows a comment after a value.
 */
#include "platform/base/profile_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool IsProfileBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimProfileBlanks(std::string_view text) {
  while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view ValueWithoutComment(std::string_view text, const ProfileLine& line) {
  std::string_view value = line.value;
  // Trimming has taken the blank before a leading ';' out of the value, so it is looked up in the
  // text, which must be the one the line was parsed from. "A= ;x" gives an empty value, "A=;x"
  // keeps ";x".
  if (!value.empty() && value.front() == ';' && line.valueBegin > line.begin &&
      IsProfileBlank(text[line.valueBegin - 1])) {
    return {};
  }
  // Only a ';' behind a blank cuts: "a;b" stays whole, "a ;b" becomes "a".
  for (size_t i = 1; i < value.size(); ++i) {
    if (value[i] == ';' && IsProfileBlank(value[i - 1]))
      return TrimProfileBlanks(value.substr(0, i));
  }
  return value;
}

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    // Only a to z are folded, whatever the locale; other bytes, such as those of accented letters,
    // must match exactly.
    if (x >= 'a' && x <= 'z')
      x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z')
      y = static_cast<char>(y - 'a' + 'A');
    if (x != y)
      return false;
  }
  return true;
}

namespace {

// Needs begin and contentEnd to be set. The order of the tests decides the kind: ";a=b" is a
// comment, and "[x=1", which has no ']', falls through to an entry named "[x".
void Classify(std::string_view text, ProfileLine& line) {
  std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
  size_t lead = 0;
  if (line.begin == 0 && content.substr(0, 3) == "\xEF\xBB\xBF")
    lead = 3;  // a byte-order mark before the first line
  while (lead < content.size() && IsProfileBlank(content[lead])) ++lead;
  const std::string_view rest = content.substr(lead);
  if (rest.empty()) {
    line.kind = ProfileLine::Kind::kBlank;
  } else if (rest.front() == ';') {
    line.kind = ProfileLine::Kind::kComment;
  } else if (rest.front() == '[' && rest.find(']') != std::string_view::npos) {
    line.kind = ProfileLine::Kind::kSection;
    // The last ']' ends the name, so "[a]b]" names "a]b"; what follows that bracket is dropped.
    line.name = TrimProfileBlanks(rest.substr(1, rest.rfind(']') - 1));
  } else if (const size_t equals = rest.find('='); equals != std::string_view::npos) {
    line.kind = ProfileLine::Kind::kEntry;
    line.name = TrimProfileBlanks(rest.substr(0, equals));
    // An index into content, not into rest, hence the lead. For " A=  5" lead is 1 and equals is
    // 1, so it starts at 3 and moves past the blanks to 5.
    size_t valueAt = lead + equals + 1;
    while (valueAt < content.size() && IsProfileBlank(content[valueAt])) ++valueAt;
    line.valueBegin = line.begin + valueAt;
    line.value = TrimProfileBlanks(content.substr(valueAt));
  } else {
    line.kind = ProfileLine::Kind::kOther;
  }
}

}  // namespace

bool NextProfileLine(std::string_view text, size_t& at, ProfileLine& line) {
  if (at >= text.size())
    return false;
  // Callers pass the same ProfileLine again and again, and Classify sets name and value for some
  // kinds only, so the previous line's must be wiped here.
  line = ProfileLine{};
  line.begin = at;
  const size_t newline = text.find('\n', at);
  line.end = newline == std::string_view::npos ? text.size() : newline + 1;
  line.contentEnd = newline == std::string_view::npos ? text.size() : newline;
  // CR LF ends a line as LF does; a CR without LF is part of the line (a last line that ends in
  // a lone CR has no line ending, so a writer adds one before what it appends).
  if (newline != std::string_view::npos && line.contentEnd > line.begin &&
      text[line.contentEnd - 1] == '\r')
    --line.contentEnd;
  Classify(text, line);
  at = line.end;
  return true;
}

std::vector<ProfileLine> ParseProfileText(std::string_view text) {
  size_t count = 0;
  // Counts as NextProfileLine walks: "a\nb" and "a\nb\n" both have two lines, since a final
  // newline starts no further one.
  for (size_t at = 0; at < text.size(); ++count) {
    const size_t newline = text.find('\n', at);
    at = newline == std::string_view::npos ? text.size() : newline + 1;
  }
  // Room for exactly the lines there are: growing by doubling would hold up to twice that.
  std::vector<ProfileLine> lines;
  lines.reserve(count);
  ProfileLine line;
  for (size_t at = 0; NextProfileLine(text, at, line);) lines.push_back(line);
  return lines;
}

std::vector<ProfileLine> ParseProfileKeys(std::string_view text) {
  std::vector<ProfileLine> lines;
  ProfileLine line;
  for (size_t at = 0; NextProfileLine(text, at, line);) {
    if (line.kind == ProfileLine::Kind::kSection || line.kind == ProfileLine::Kind::kEntry)
      lines.push_back(line);
  }
  return lines;
}

FileRead ReadProfileFile(const std::string& path, std::string& text, std::string& reason) {
  text.clear();
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    reason = std::strerror(errno);
    return errno == ENOENT ? FileRead::kMissing : FileRead::kFailed;
  }
  struct stat info {};
  FileRead result = FileRead::kRead;
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
    result = FileRead::kFailed;
  } else if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
    result = FileRead::kFailed;
  } else if (static_cast<uint64_t>(info.st_size) > kMaxProfileFileBytes) {
    reason = "larger than " + std::to_string(kMaxProfileFileBytes) + " bytes";
    result = FileRead::kFailed;
  } else {
    char chunk[8192];
    for (;;) {
      const ssize_t got = ::read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR)
        continue;
      if (got < 0) {
        reason = std::strerror(errno);
        result = FileRead::kFailed;
        break;
      }
      if (got == 0)
        break;
      text.append(chunk, static_cast<size_t>(got));
      // The size from fstat is only a first check, so the limit is tested again after each chunk;
      // text can pass it by less than one chunk.
      if (text.size() > kMaxProfileFileBytes) {  // grew while we read it
        reason = "larger than " + std::to_string(kMaxProfileFileBytes) + " bytes";
        result = FileRead::kFailed;
        break;
      }
    }
  }
  ::close(fd);
  // A failure halfway leaves no partial text behind, only the reason.
  if (result != FileRead::kRead)
    text.clear();
  return result;
}

}  // namespace platform

/*
 * Turns mountinfo text into entries: the text is read whole, cut into lines, and each line is
 * split at blanks before its fields are unescaped. That order matters, since unescaping can put
 * blanks back into a name. A malformed line costs only itself, and the entries own their strings,
 * so the text may go once it is parsed.
 */
#include "platform/host/mount_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>

#include "platform/base/file_text.h"

namespace platform::host {
namespace {

// The next field of a line from `at` on, empty at its end. Fields are split at blanks: the kernel
// escapes blanks inside fields, so a field never holds one.
std::string_view NextField(std::string_view line, size_t& at) {
  while (at < line.size() && line[at] == ' ') ++at;
  const size_t start = at;
  while (at < line.size() && line[at] != ' ') ++at;
  return line.substr(start, at - start);
}

template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
  if (text.empty())
    return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character that is no digit, so "98x" is refused only by
  // the look at where it ended.
  return error == std::errc() && end == text.data() + text.size();
}

bool IsOctal(char c) {
  return c >= '0' && c <= '7';
}

}  // namespace

std::string UnescapeMountField(std::string_view field) {
  if (field.find('\\') == std::string_view::npos)
    return std::string(field);  // most fields have no escape
  std::string text;
  text.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    // A backslash without three octal digits after it is kept as it stands.
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
        IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      // For "\040" this is 0 * 64 + 4 * 8 + 0 = 32, a blank.
      const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      text.push_back(static_cast<char>(value));
      // With the loop's own step this passes all four characters. What was decoded is not looked
      // at again: "\134040" becomes the text "\040".
      i += 3;
      continue;
    }
    text.push_back(field[i]);
  }
  return text;
}

bool ParseMountInfoLine(std::string_view line, MountEntry& entry) {
  // id, parent, major:minor, root, mount point, options, optional fields..., "-", type, source,
  // super options.
  size_t at = 0;
  std::array<std::string_view, 6> fields;
  for (std::string_view& field : fields) {
    field = NextField(line, at);
    if (field.empty())
      return false;
  }
  for (std::string_view optional = NextField(line, at); optional != "-";
       optional = NextField(line, at)) {
    // At the line's end NextField returns empty fields for ever, so without this a line lacking
    // the "-" would never leave the loop.
    if (optional.empty())
      return false;
  }
  const std::string_view type = NextField(line, at);
  const std::string_view source = NextField(line, at);
  // An empty type means the line has ended, which leaves the source empty too, so one test covers
  // both.
  if (source.empty())
    return false;
  // Filled apart from `entry`, which stays untouched when the line is refused.
  MountEntry parsed;
  if (!ParseNumber(fields[0], parsed.mountId) || !ParseNumber(fields[1], parsed.parentId))
    return false;
  const std::string_view device = fields[2];
  const size_t colon = device.find(':');
  if (colon == std::string_view::npos || !ParseNumber(device.substr(0, colon), parsed.major) ||
      !ParseNumber(device.substr(colon + 1), parsed.minor)) {
    return false;
  }
  parsed.root = UnescapeMountField(fields[3]);
  parsed.mountPoint = UnescapeMountField(fields[4]);
  parsed.fsType = UnescapeMountField(type);
  parsed.source = UnescapeMountField(source);
  if (parsed.mountPoint.empty() || parsed.mountPoint[0] != '/')
    return false;
  entry = std::move(parsed);
  return true;
}

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  // One more than the newlines, for a last line that has none.
  entries.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
      end = text.size();
    MountEntry entry;
    if (ParseMountInfoLine(text.substr(at, end - at), entry))
      entries.push_back(std::move(entry));
    // After a last line without a newline this is one past the size, which ends the loop before
    // `at` is used again.
    at = end + 1;
  }
  return entries;
}

std::string ReadMountInfoText(const char* path) {
  std::string text;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return text;
  AppendUntilEnd(fd, text);
  ::close(fd);
  return text;
}

}  // namespace platform::host

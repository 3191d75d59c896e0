#include "platform/host/mount_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "platform/base/file_text.h"

namespace platform::host {
namespace {

// Splits at blanks; the kernel escapes blanks inside fields, so a field never holds one.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    const size_t start = at;
    while (at < line.size() && line[at] != ' ') ++at;
    if (at > start)
      fields.push_back(line.substr(start, at - start));
  }
  return fields;
}

template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
  if (text.empty())
    return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool IsOctal(char c) {
  return c >= '0' && c <= '7';
}

}  // namespace

std::string UnescapeMountField(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
        IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      text.push_back(static_cast<char>(value));
      i += 3;
      continue;
    }
    text.push_back(field[i]);
  }
  return text;
}

bool ParseMountInfoLine(std::string_view line, MountEntry& entry) {
  const std::vector<std::string_view> fields = Fields(line);
  // id, parent, major:minor, root, mount point, options, optional fields..., "-", type, source,
  // super options.
  size_t separator = 6;
  while (separator < fields.size() && fields[separator] != "-") ++separator;
  if (separator + 2 >= fields.size())
    return false;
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
  parsed.fsType = UnescapeMountField(fields[separator + 1]);
  parsed.source = UnescapeMountField(fields[separator + 2]);
  if (parsed.mountPoint.empty() || parsed.mountPoint[0] != '/')
    return false;
  entry = std::move(parsed);
  return true;
}

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
      end = text.size();
    MountEntry entry;
    if (ParseMountInfoLine(text.substr(at, end - at), entry))
      entries.push_back(std::move(entry));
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

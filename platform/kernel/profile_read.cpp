// GetPrivateProfileString and GetPrivateProfileInt as Windows answers them.
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/profile_text.h"
#include "platform/kernel/kernel.h"

namespace {

using platform::ProfileLine;

// Copies `text` cut to size - 1 characters and terminates it; returns the count copied.
int CopyCut(std::string_view text, LPSTR buffer, int size) {
  const size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

// A list of zero-terminated names with one more zero at the end. When it does not fit, the
// last name is cut and still followed by two zeros, and the answer is size - 2.
int CopyList(const std::string& list, LPSTR buffer, int size) {
  const size_t room = static_cast<size_t>(size);
  if (list.size() + 1 <= room) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<int>(list.size());
  }
  if (room < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), room - 2);
  buffer[room - 2] = '\0';
  buffer[room - 1] = '\0';
  return size - 2;
}

bool IsSection(const ProfileLine& line, std::string_view name) {
  return line.kind == ProfileLine::Kind::kSection && platform::ProfileNamesEqual(line.name, name);
}

}  // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName) {
  if (buffer == nullptr || size <= 0)
    return 0;
  std::string text;
  std::string reason;
  const std::string path = platform::ProfileFilePath(fileName);
  if (!path.empty())
    platform::ReadProfileFile(path, text, reason);  // a file that cannot be read has no keys
  const std::vector<ProfileLine> lines = platform::ParseProfileKeys(text);

  if (section == nullptr) {
    std::vector<std::string_view> names;
    std::string list;
    for (const ProfileLine& line : lines) {
      if (line.kind != ProfileLine::Kind::kSection || line.name.empty())
        continue;
      bool listed = false;
      for (const std::string_view name : names)
        listed = listed || platform::ProfileNamesEqual(name, line.name);
      if (listed)
        continue;
      names.push_back(line.name);
      list.append(line.name).push_back('\0');
    }
    return CopyList(list, buffer, size);
  }

  const std::string_view wanted = platform::TrimProfileBlanks(section);
  size_t i = 0;
  while (i < lines.size() && !IsSection(lines[i], wanted)) ++i;
  if (key == nullptr) {
    std::string list;
    for (++i; i < lines.size() && lines[i].kind != ProfileLine::Kind::kSection; ++i) {
      if (lines[i].kind == ProfileLine::Kind::kEntry)
        list.append(lines[i].name).push_back('\0');
    }
    return CopyList(list, buffer, size);
  }
  const std::string_view wantedKey = platform::TrimProfileBlanks(key);
  for (++i; i < lines.size() && lines[i].kind != ProfileLine::Kind::kSection; ++i) {
    if (lines[i].kind == ProfileLine::Kind::kEntry &&
        platform::ProfileNamesEqual(lines[i].name, wantedKey)) {
      return CopyCut(lines[i].value, buffer, size);
    }
  }
  return CopyCut(defaultValue != nullptr ? defaultValue : "", buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
  char text[32];
  if (section == nullptr || key == nullptr ||
      GetPrivateProfileString(section, key, "", text, sizeof text, fileName) == 0) {
    return static_cast<UINT>(defaultValue);
  }
  // Leading blanks, a sign, then decimal digits up to the first other character.
  const char* c = text;
  while (*c == ' ' || *c == '\t') ++c;
  const bool negative = *c == '-';
  if (*c == '-' || *c == '+')
    ++c;
  UINT value = 0;
  for (; *c >= '0' && *c <= '9'; ++c) value = value * 10u + static_cast<UINT>(*c - '0');
  return negative ? 0u - value : value;
}

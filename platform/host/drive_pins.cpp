#include "platform/host/drive_pins.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/config_folder.h"

namespace platform::host {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// "/media/usb/" and "/media//usb" name the same mount point as "/media/usb".
std::string NormalPath(std::string_view path) {
  std::string normal;
  for (char c : path) {
    if (c == '/' && !normal.empty() && normal.back() == '/')
      continue;
    normal.push_back(c);
  }
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

}  // namespace

bool ParseDrivePins(std::string_view text, const std::string& fileName, DrivePins& pins,
                    std::string& error) {
  DrivePins parsed;
  bool inDrives = false;
  int lineNumber = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = Trim(text.substr(at, end - at));
    at = end + 1;
    ++lineNumber;
    if (line.empty() || line.front() == ';')
      continue;
    auto fail = [&](const std::string& what) {
      error = fileName + ", line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    if (line.front() == '[') {
      if (line.back() != ']')
        return fail("a section name must end with ]");
      inDrives = EqualsNoCase(Trim(line.substr(1, line.size() - 2)), "Drives");
      continue;
    }
    if (!inDrives)
      continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      return fail("expected LETTER=PATH");
    const std::string_view key = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    if (key.size() != 1 || !std::isalpha(static_cast<unsigned char>(key[0])))
      return fail("the key \"" + std::string(key) + "\" is not a drive letter");
    const int drive = std::toupper(static_cast<unsigned char>(key[0])) - 'A' + 1;
    if (value.empty() || value.front() != '/')
      return fail("the path of " + std::string(key) + ": must be absolute");
    const std::string path = NormalPath(value);
    if (parsed.Pinned(drive))
      return fail(std::string(1, static_cast<char>('A' + drive - 1)) + ": is pinned twice");
    for (int other = 1; other <= 26; ++other) {
      if (parsed.path[other] == path)
        return fail(path + " is pinned to two letters");
    }
    parsed.path[drive] = path;
  }
  pins = std::move(parsed);
  return true;
}

bool LoadDrivePins(DrivePins& pins, std::string& error) {
  const std::string fileName = platform::ConfigurationFolder() + "/drives.ini";
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    pins = DrivePins{};
    return true;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR)
      continue;
    break;
  }
  ::close(fd);
  return ParseDrivePins(text, fileName, pins, error);
}

}  // namespace platform::host

/*
 * Turns drives.ini into the pins that letter assignment reads. LoadDrivePins reads the file, has
 * ParseDrivePins check it line by line, then lets DropRefusedPins clear the pins that may not
 * stand. A bad line fails the whole load, while a refused pin is only reported.
 */
#include "platform/host/drive_pins.h"

#include <cctype>

#include "platform/base/config_folder.h"
#include "platform/base/profile_text.h"
#include "platform/console/console.h"

namespace platform::host {
namespace {

// "/media/usb/" and "/media//usb" name the same mount point as "/media/usb".
std::string NormalPath(std::string_view path) {
  // The first loop keeps one slash of each run, the second drops a trailing one but stops at
  // length 1, so "//" becomes "/". Dots and links are not resolved.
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

// drives.ini is a profile file, read with the parser the profile functions use; like a machine
// file it takes a comment after a value.
bool ParseDrivePins(std::string_view text, const std::string& fileName, DrivePins& pins,
                    std::string& error) {
  // Filled aside and moved out at the end, so a bad line leaves the caller's pins untouched.
  DrivePins parsed;
  bool inDrives = false;
  size_t lineNumber = 0;
  ProfileLine line;
  for (size_t at = 0; NextProfileLine(text, at, line);) {
    ++lineNumber;
    auto fail = [&](const std::string& what) {
      error = fileName + ", line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    // No path holds a zero byte, and a file that does is no drives.ini.
    if (text.substr(line.begin, line.contentEnd - line.begin).find('\0') != std::string_view::npos)
      return fail("the line holds a zero byte");
    switch (line.kind) {
      case ProfileLine::Kind::kBlank:
      case ProfileLine::Kind::kComment:
        continue;
      case ProfileLine::Kind::kSection:
        inDrives = ProfileNamesEqual(line.name, "Drives");
        continue;
      case ProfileLine::Kind::kOther:
        // Refused outside [Drives] too: if skipped, inDrives would keep its value and the lines
        // below would count under the section before.
        if (TrimProfileBlanks(text.substr(line.begin, line.contentEnd - line.begin)).front() == '[')
          return fail("a section name must end with ]");
        if (inDrives)
          return fail("expected LETTER=PATH");
        continue;
      case ProfileLine::Kind::kEntry:
        break;
    }
    if (!inDrives)
      continue;
    const std::string_view key = line.name;
    const std::string_view value = ValueWithoutComment(text, line);
    if (key.size() != 1 || !std::isalpha(static_cast<unsigned char>(key[0])))
      return fail("the key \"" + std::string(key) + "\" is not a drive letter");
    // Either case will do: 'e' becomes 'E', 69 - 65 + 1 = 5.
    const int drive = std::toupper(static_cast<unsigned char>(key[0])) - 'A' + 1;
    if (value.empty() || value.front() != '/')
      return fail("the path of " + std::string(key) + ": must be absolute");
    // Brought to one form before the comparison below, so "/media/usb/" and "/media/usb" count as
    // the same path pinned twice.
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

std::vector<std::string> DropRefusedPins(DrivePins& pins, const std::string& fileName) {
  std::vector<std::string> refused;
  for (int d = 1; d <= 26; ++d) {
    if (!pins.Pinned(d))
      continue;
    const std::string pin = std::string(1, static_cast<char>('A' + d - 1)) + "=" + pins.path[d];
    if (d <= 2) {
      refused.push_back(fileName + ": " + pin + " is left out: A: and B: are never surveyed");
    } else if (d != 3 && pins.path[d] == "/") {
      // C: itself may be pinned to "/", as that is where it goes anyway.
      refused.push_back(fileName + ": " + pin + " is left out: the file system of / is C:");
    } else {
      continue;
    }
    // An empty path means unpinned, so a letter from C: on is free again for other mounts; the
    // message above had to take the path first.
    pins.path[d].clear();
  }
  return refused;
}

bool LoadDrivePins(DrivePins& pins, std::string& error) {
  // Cleared first, so each early return, and a failed parse, leaves no pins.
  pins = DrivePins{};
  const std::string folder = platform::ConfigurationFolder();
  if (folder.empty())  // no folder for settings: no pins
    return true;
  const std::string fileName = folder + "/drives.ini";
  std::string text;
  std::string reason;
  switch (ReadProfileFile(fileName, text, reason)) {
    case FileRead::kMissing:
      return true;
    case FileRead::kFailed:
      ConsoleWriteHostText(ConsoleStream::kError, fileName + " cannot be read (" + reason +
                                                      "): no drive letters are pinned\n");
      return true;
    case FileRead::kRead:
      break;
  }
  if (!ParseDrivePins(text, fileName, pins, error))
    return false;
  for (const std::string& refused : DropRefusedPins(pins, fileName))
    ConsoleWriteHostText(ConsoleStream::kError, refused + "\n");
  return true;
}

}  // namespace platform::host

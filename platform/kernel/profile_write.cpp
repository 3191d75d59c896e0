// WritePrivateProfileString: one key, one section or nothing changes; every other byte of the
// file (other sections and keys, comments, blank lines, line endings) stays as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/config_folder.h"
#include "platform/base/file_target.h"
#include "platform/base/profile_text.h"
#include "platform/kernel/file_replace.h"
#include "platform/kernel/kernel.h"
#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"

namespace {

using platform::ProfileLine;
using Kind = platform::ProfileLine::Kind;

// Names and values that would read back as something else (a key holding '=', a value holding
// a line break that starts a new key or section) are refused instead of written.
bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}
bool IsWritableSection(std::string_view name) {
  return !name.empty() && !HasLineBreak(name) && name.find(']') == std::string_view::npos;
}
bool IsWritableKey(std::string_view name) {
  return !name.empty() && !HasLineBreak(name) && name.find('=') == std::string_view::npos &&
         name.front() != ';' && name.front() != '[';
}

// The line ending the file already uses; a new file gets this system's own.
std::string_view LineEnding(std::string_view text, const std::vector<ProfileLine>& lines) {
  for (const ProfileLine& line : lines) {
    if (line.end > line.contentEnd)
      return text.substr(line.contentEnd, line.end - line.contentEnd);
  }
  return "\n";
}

// The lines of one section: its header, the lines up to the next header, and the last of them
// that holds a key or other text (trailing comments and blank lines lead to what follows).
struct SectionSpan {
  size_t header = 0;
  size_t next = 0;
  size_t lastContent = 0;
};

SectionSpan SpanOf(const std::vector<ProfileLine>& lines, size_t header) {
  SectionSpan span{header, header + 1, header};
  for (; span.next < lines.size() && lines[span.next].kind != Kind::kSection; ++span.next) {
    if (lines[span.next].kind == Kind::kEntry || lines[span.next].kind == Kind::kOther)
      span.lastContent = span.next;
  }
  return span;
}

bool IsSection(const ProfileLine& line, std::string_view name) {
  return line.kind == Kind::kSection && platform::ProfileNamesEqual(line.name, name);
}

std::string KeptLines(std::string_view text, const std::vector<ProfileLine>& lines,
                      const std::vector<bool>& drop) {
  std::string kept;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!drop[i])
      kept.append(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
  }
  return kept;
}

std::string WithoutSection(std::string_view text, const std::vector<ProfileLine>& lines,
                           std::string_view section) {
  std::vector<bool> drop(lines.size(), false);
  for (size_t h = 0; h < lines.size(); ++h) {
    if (!IsSection(lines[h], section))
      continue;
    const SectionSpan span = SpanOf(lines, h);
    size_t last = span.lastContent;
    while (last + 1 < span.next && lines[last + 1].kind == Kind::kBlank) ++last;
    for (size_t i = h; i <= last; ++i) drop[i] = true;
  }
  return KeptLines(text, lines, drop);
}

std::string WithoutKey(std::string_view text, const std::vector<ProfileLine>& lines,
                       std::string_view section, std::string_view key) {
  std::vector<bool> drop(lines.size(), false);
  bool inSection = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Kind::kSection)
      inSection = IsSection(lines[i], section);
    else if (inSection && lines[i].kind == Kind::kEntry)
      drop[i] = platform::ProfileNamesEqual(lines[i].name, key);
  }
  return KeptLines(text, lines, drop);
}

std::string WithValue(std::string_view text, const std::vector<ProfileLine>& lines,
                      std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view eol = LineEnding(text, lines);
  const std::string entry = std::string(key) + "=" + std::string(value);
  size_t h = 0;
  while (h < lines.size() && !IsSection(lines[h], section)) ++h;
  if (h == lines.size()) {
    // A new section at the end of the file, after a blank line.
    std::string out(text);
    if (!out.empty() && out.back() != '\n')
      out.append(eol);
    if (!lines.empty() && lines.back().kind != Kind::kBlank)
      out.append(eol);
    out.append("[").append(section).append("]").append(eol).append(entry).append(eol);
    return out;
  }
  const SectionSpan span = SpanOf(lines, h);
  for (size_t i = h + 1; i < span.next; ++i) {
    const ProfileLine& line = lines[i];
    if (line.kind == Kind::kEntry && platform::ProfileNamesEqual(line.name, key)) {
      // The key keeps its spelling and spacing; only the value changes.
      std::string out(text.substr(0, line.valueBegin));
      out.append(value).append(text.substr(line.contentEnd));
      return out;
    }
  }
  // A new key after the section's last key, before its trailing comments and blank lines.
  const ProfileLine& after = lines[span.lastContent];
  std::string out(text.substr(0, after.end));
  if (after.end == after.contentEnd) {
    out.append(eol).append(entry);  // the file ended without a line ending, and still does
  } else {
    out.append(entry).append(eol);
  }
  out.append(text.substr(after.end));
  return out;
}

// The configuration folder is made on first use, private to its user like the rest of ~/.config.
void MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    ::mkdir(folder.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos)
      break;
  }
}

// The copy of a file that an update gathers its writes in.
struct PendingUpdate {
  bool active = false;
  bool loaded = false;   // the file has been read into `text`
  bool failed = false;   // a read failed: the update writes nothing
  bool changed = false;  // `text` differs from the file
  std::string fileName;
  std::string path;
  std::string text;
};

PendingUpdate& Pending() {
  static PendingUpdate pending;
  return pending;
}

// Replaces the file with `text` unless that is more than a reader reads
// (kMaxProfileFileBytes): a file the next start would refuse whole is never written, and the
// old one stays as it was.
bool ReplaceWithinLimit(const std::string& path, std::string_view text) {
  return text.size() <= platform::kMaxProfileFileBytes && platform::ReplaceFileContents(path, text);
}

}  // namespace

namespace platform {

void BeginProfileUpdate(const char* fileName) {
  PendingUpdate& pending = Pending();
  pending = PendingUpdate{};
  pending.active = fileName != nullptr;
  pending.fileName = fileName != nullptr ? fileName : "";
}

bool EndProfileUpdate() {
  PendingUpdate& pending = Pending();
  const bool ok =
      !pending.failed && (!pending.changed || ReplaceWithinLimit(pending.path, pending.text));
  pending = PendingUpdate{};
  return ok;
}

}  // namespace platform

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (section == nullptr || fileName == nullptr)
    return FALSE;
  const std::string_view sectionName = platform::TrimProfileBlanks(section);
  const std::string_view keyName = key != nullptr ? platform::TrimProfileBlanks(key) : "";
  if (!IsWritableSection(sectionName) || (key != nullptr && !IsWritableKey(keyName)) ||
      (value != nullptr && HasLineBreak(value))) {
    return FALSE;
  }
  if (std::strchr(fileName, '/') == nullptr && platform::CurrentPc().WindowsDirectory().empty())
    MakeFolders(platform::ConfigurationFolder());
  std::string path = platform::ProfileFilePath(fileName);
  if (path.empty())
    return FALSE;
  // A link is followed, and kept, only when it is the user's own: one that another user planted
  // would make the save write into a file of theirs choosing.
  const platform::FileTarget target = platform::ExamineFileTarget(path, true);
  if (target.kind != platform::FileTarget::Kind::kAbsent &&
      target.kind != platform::FileTarget::Kind::kRegular)
    return FALSE;
  path = target.path;

  PendingUpdate& pending = Pending();
  const bool gathered = pending.active && pending.fileName == fileName;
  std::string text;
  if (gathered && pending.loaded) {
    if (pending.failed)
      return FALSE;
    text = std::move(pending.text);
  } else {
    std::string reason;
    const platform::FileRead read = platform::ReadProfileFile(path, text, reason);
    bool writable = read != platform::FileRead::kFailed;
    if (writable && read == platform::FileRead::kRead) {
      // A read-only file stays unchanged, even for root, as the DOS read-only attribute would.
      struct stat info {};
      writable = ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 &&
                 ::access(path.c_str(), W_OK) == 0;
    }
    if (gathered) {
      pending.loaded = true;
      pending.path = path;
      pending.failed = !writable;
    }
    if (!writable)
      return FALSE;
  }

  const std::vector<ProfileLine> lines = platform::ParseProfileText(text);
  std::string edited;
  if (key == nullptr) {
    edited = WithoutSection(text, lines, sectionName);
  } else if (value == nullptr) {
    edited = WithoutKey(text, lines, sectionName, keyName);
  } else {
    edited = WithValue(text, lines, sectionName, keyName, value);
  }
  if (gathered) {
    pending.changed = pending.changed || edited != text;
    pending.text = std::move(edited);
    return TRUE;
  }
  if (edited == text)
    return TRUE;  // nothing changes (or nothing to remove from a missing file): nothing is written
  return ReplaceWithinLimit(path, edited) ? TRUE : FALSE;
}

// The profile-file syntax, shared by the profile functions and the machine-file reader: one
// parser, so that a machine file reads exactly the way GetPrivateProfileString reads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One line of a profile file, as offsets into the file's text, so that a writer can change one
// line and keep every other byte.
struct ProfileLine {
  enum class Kind {
    kBlank,    // nothing but blanks
    kComment,  // first non-blank character ';'
    kSection,  // [name]
    kEntry,    // key=value
    kOther,    // anything else: kept, but no key
  };
  Kind kind = Kind::kBlank;
  size_t begin = 0;        // first byte of the line
  size_t contentEnd = 0;   // end of the line without its line ending
  size_t end = 0;          // after the line ending
  size_t valueBegin = 0;   // kEntry: after '=' and the blanks that follow it
  std::string_view name;   // kSection: the section name; kEntry: the key; both trimmed
  std::string_view value;  // kEntry: the value, trimmed of surrounding blanks
};

// The line of `text` that starts at `at`, and `at` moved behind it; false at the end of the text.
// A reader that only walks the lines goes through them one at a time this way and holds no more
// than one, however many lines a file has.
bool NextProfileLine(std::string_view text, size_t& at, ProfileLine& line);

// Splits `text` into lines; the views in `lines` point into `text`. For a writer, which keeps
// every line and byte it does not change.
std::vector<ProfileLine> ParseProfileText(std::string_view text);
// The section and entry lines alone, for readers: blank lines, comments and other lines never
// make a difference to what a key reads.
std::vector<ProfileLine> ParseProfileKeys(std::string_view text);

// An entry's value without a trailing comment: a ';' after a blank starts one, as in
// "Cds=0x4000   ; physical". Machine files and drives.ini allow such comments; the profile
// functions, as on Windows, do not.
std::string_view ValueWithoutComment(std::string_view text, const ProfileLine& line);

// Section and key names match without regard to case.
bool ProfileNamesEqual(std::string_view a, std::string_view b);

// Blanks around names and values: spaces, tabs and stray carriage returns.
bool IsProfileBlank(char c);
std::string_view TrimProfileBlanks(std::string_view text);

// Reads a whole profile or machine file. Only a regular file of at most kMaxProfileFileBytes is
// read, so that a FIFO or a device named as a profile never blocks and a huge file is refused: a
// profile or a machine file has a few dozen lines, and one of a mebibyte is no such file.
inline constexpr size_t kMaxProfileFileBytes = 1u << 20;
enum class FileRead { kRead, kMissing, kFailed };
FileRead ReadProfileFile(const std::string& path, std::string& text, std::string& reason);

}  // namespace platform

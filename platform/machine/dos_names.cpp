#include "platform/machine/dos_names.h"

#include <cctype>
#include <cstring>

namespace platform {
namespace {

// Fills the 11-character directory form of a name or pattern: eight for the name, three for the
// extension, blank-padded, `*` expanded to `?`. Returns false when a part is too long.
bool ToDirectoryForm(const char* text, char (&form)[11]) {
  std::memset(form, ' ', sizeof form);
  int position = 0;
  int limit = 8;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '.') {
      if (limit == 11)
        return false;  // a second dot
      position = 8;
      limit = 11;
      continue;
    }
    if (*c == '*') {
      while (position < limit) form[position++] = '?';
      continue;
    }
    if (position >= limit)
      return false;
    form[position++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  return true;
}

}  // namespace

bool DosNameMatches(const char* pattern, const char* name) {
  char wanted[11];
  char have[11];
  if (!ToDirectoryForm(pattern, wanted) || !ToDirectoryForm(name, have))
    return false;
  if (have[0] == ' ')
    return false;
  for (int i = 0; i < 11; ++i) {
    if (wanted[i] != '?' && wanted[i] != have[i])
      return false;
  }
  return true;
}

int DriveOfSearchPattern(const char* pattern) {
  if (pattern == nullptr || pattern[0] == '\0' || pattern[1] != ':')
    return 0;
  const int letter = std::toupper(static_cast<unsigned char>(pattern[0]));
  if (letter < 'A' || letter > 'Z')
    return 0;
  return letter - 'A' + 1;
}

}  // namespace platform

// The help files programs hand over at start, and the lookup WinHelp finds a file by.
#include "platform/user/help/help_files.h"

#include <strings.h>

namespace {

struct HelpFileTable {
  const platform::user::HelpFileText* files = nullptr;
  int count = 0;
};

constexpr int kMaxTables = 8;

HelpFileTable& Table(int i) {
  static HelpFileTable tables[kMaxTables];
  return tables[i];
}

// The last component of a path in either separator, or after a drive letter.
const char* BaseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\' || *p == ':')
      base = p + 1;
  return base;
}

}  // namespace

namespace platform::user {

bool RegisterHelpFiles(const HelpFileText* files, int count) {
  if (files == nullptr || count <= 0)
    return false;
  for (int i = 0; i < kMaxTables; ++i)
    if (Table(i).files == files && Table(i).count == count)
      return true;
  for (int i = 0; i < kMaxTables; ++i)
    if (Table(i).files == nullptr) {
      Table(i) = HelpFileTable{files, count};
      return true;
    }
  return false;
}

}  // namespace platform::user

namespace platform::user::help {

const HelpFileText* FindHelpFile(const char* fileName) {
  if (fileName == nullptr)
    return nullptr;
  const char* base = BaseName(fileName);
  for (int t = 0; t < kMaxTables; ++t)
    for (int i = 0; i < Table(t).count; ++i)
      if (strcasecmp(Table(t).files[i].name, base) == 0)
        return &Table(t).files[i];
  static const HelpFileText own = {kHelpOnHelp, kHelpOnHelpText};
  return strcasecmp(own.name, base) == 0 ? &own : nullptr;
}

}  // namespace platform::user::help

// Whether the console writes UTF-8: the same answer as the C library gives for the locale the
// environment names (setlocale(LC_CTYPE, "") and nl_langinfo(CODESET)), for the locales this
// computer has installed and for names it has not.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/console.h"

namespace {

// What the C library says for the environment's LC_CTYPE locale, the category put back after.
bool CLibrarySaysUtf8() {
  const std::string before = ::setlocale(LC_CTYPE, nullptr);
  bool utf8 = false;
  if (::setlocale(LC_CTYPE, "") != nullptr)
    utf8 = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
  ::setlocale(LC_CTYPE, before.c_str());
  return utf8;
}

// Sets the locale variables for one case and puts back what was there.
class LocaleVariables {
 public:
  explicit LocaleVariables(const std::vector<std::pair<const char*, const char*>>& values) {
    for (const char* name : kNames) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
      ::unsetenv(name);
    }
    for (const auto& [name, value] : values) ::setenv(name, value, 1);
  }
  ~LocaleVariables() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
  }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_CTYPE", "LANG", "LOCPATH"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(ConsoleLocale, AnswersAsTheCLibraryDoes) {
  const std::vector<std::vector<std::pair<const char*, const char*>>> cases = {
      {},
      {{"LANG", "C"}},
      {{"LANG", "POSIX"}},
      {{"LANG", "C.UTF-8"}},
      {{"LANG", "C.utf8"}},
      {{"LANG", "C.Utf-8"}},
      {{"LANG", "C.UTF-8@euro"}},
      {{"LANG", "en_US.UTF-8"}},  // most often not installed here
      {{"LANG", "en_US"}},
      {{"LANG", "de_DE.ISO-8859-1"}},
      {{"LANG", "nonsense"}},
      {{"LANG", "../C.utf8"}},
      {{"LANG", "/usr/lib/locale/C.utf8"}},
      {{"LANG", ".UTF-8"}},
      {{"LANG", "C.UTF-8"}, {"LC_ALL", "C"}},
      {{"LANG", "C"}, {"LC_CTYPE", "C.UTF-8"}},
      {{"LANG", "C.UTF-8"}, {"LC_CTYPE", "POSIX"}},
      {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}},
      {{"LANG", ""}, {"LC_ALL", ""}, {"LC_CTYPE", ""}},
      {{"LC_ALL", "C.UTF-8"}, {"LC_CTYPE", "C"}, {"LANG", "C"}},
      {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "C.UTF-8"}},
      {{"LANG", "C.UTF-8"}, {"LOCPATH", "/nonexistent"}},
  };
  for (const auto& values : cases) {
    std::string what;
    for (const auto& [name, value] : values) what += std::string(name) + "=" + value + " ";
    const LocaleVariables set(values);
    EXPECT_EQ(platform::ConsoleLocaleIsUtf8(), CLibrarySaysUtf8()) << what;
  }
}

}  // namespace

// The profile-file reader and writer on arbitrary file text: the parse covers every byte in
// order, a written key reads back, and every other line of the file keeps its bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/profile_text.h"
#include "platform/kernel/kernel.h"
#include "tests/fuzz/scratch_folder_once.h"

namespace {

const std::string& ScratchFile() {
  static const std::string path = fuzz::ScratchFolder() + "/KOVA.INI";
  return path;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Stops the run with the line of the check that failed.
#define Check(condition)                                           \
  do {                                                             \
    if (!(condition)) {                                            \
      std::fprintf(stderr, "check failed on line %d\n", __LINE__); \
      std::abort();                                                \
    }                                                              \
  } while (false)

std::string_view WithoutTrailingCr(std::string_view text, const platform::ProfileLine& line) {
  std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
  while (!content.empty() && content.back() == '\r') content.remove_suffix(1);
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t next = 0;
  for (const platform::ProfileLine& line : platform::ParseProfileText(text)) {
    Check(line.begin == next && line.begin <= line.contentEnd && line.contentEnd <= line.end);
    next = line.end;
  }
  Check(next == text.size());

  const std::string& path = ScratchFile();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }
  char buffer[64];
  GetPrivateProfileString("KOVA", "UpdateRate", "10", buffer, 6, path.c_str());
  Check(std::char_traits<char>::length(buffer) <= 5);
  GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, path.c_str());

  if (WritePrivateProfileString("KOVA", "UpdateRate", "17", path.c_str())) {
    GetPrivateProfileString("KOVA", "UpdateRate", "", buffer, sizeof buffer, path.c_str());
    Check(std::string(buffer) == "17");
    // Every line of the old file other than an UpdateRate entry is still there, in order.
    const std::string written = ReadAll(path);
    const auto after = platform::ParseProfileText(written);
    size_t at = 0;
    for (const platform::ProfileLine& line : platform::ParseProfileText(text)) {
      if (line.kind == platform::ProfileLine::Kind::kEntry &&
          platform::ProfileNamesEqual(line.name, "UpdateRate"))
        continue;
      // A lone CR that ended the old file may have become a CR LF.
      const std::string_view kept = WithoutTrailingCr(text, line);
      while (at < after.size() && WithoutTrailingCr(written, after[at]) != kept) ++at;
      Check(at < after.size());
      ++at;
    }
  }
  return 0;
}

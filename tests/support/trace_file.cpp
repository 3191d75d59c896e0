/*
 * Points OVAMETRIC_TRACE at a file of the object's own and resets the platform trace after each
 * change of the variable. Process id and an atomic serial make up the file name, so two objects do
 * not share a path. The variable belongs to the whole process, so the newest object has it.
 */
#include "tests/support/trace_file.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/trace.h"

namespace test_support {

TraceFile::TraceFile() {
  static std::atomic<int> serial{0};
  path_ = (std::filesystem::temp_directory_path() / ("ovametric-trace-" + std::to_string(getpid()) +
                                                     "-" + std::to_string(++serial) + ".txt"))
              .string();
  std::filesystem::remove(path_);
  setenv("OVAMETRIC_TRACE", path_.c_str(), 1);
  platform::trace::ResetForTest();
}

TraceFile::~TraceFile() {
  unsetenv("OVAMETRIC_TRACE");
  platform::trace::ResetForTest();
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

std::vector<TraceFields> TraceFile::Lines() const {
  std::vector<TraceFields> lines;
  std::ifstream in(path_);
  std::string line;
  while (std::getline(in, line)) {
    // An empty line gives no fields, and nothing follows a final tab: "a\t\tb\t" becomes "a", "",
    // "b".
    TraceFields fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    lines.push_back(fields);
  }
  return lines;
}

std::vector<TraceFields> TraceFile::Lines(const std::string& kind) const {
  std::vector<TraceFields> chosen;
  for (TraceFields& fields : Lines())
    if (!fields.empty() && fields[0] == kind)
      chosen.push_back(std::move(fields));
  return chosen;
}

}  // namespace test_support

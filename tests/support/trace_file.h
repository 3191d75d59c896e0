// A trace recorded into a fresh file for one test: OVAMETRIC_TRACE points at it from the start
// until the end of the recording, and its lines are read back split at their tabs.
#pragma once

#include <string>
#include <vector>

namespace test_support {

using TraceFields = std::vector<std::string>;

class TraceFile {
 public:
  TraceFile();   // starts recording into a new, empty file
  ~TraceFile();  // stops and removes the file
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Every line so far, or those of one kind ("text", "paint", ...).
  std::vector<TraceFields> Lines() const;
  std::vector<TraceFields> Lines(const std::string& kind) const;

 private:
  std::string path_;
};

}  // namespace test_support

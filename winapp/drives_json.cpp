/*
 * Builds the JSON document by appending text, one line per drive, hidden drives included and
 * flagged. Strings pass through JsonString, while numbers, flags and null are written bare. Null
 * stands for whatever a drive lacks: a mount point, a label, a limit or its measurements.
 */
#include <string>

#include "winapp/machine_output.h"
#include "winapp/output_text.h"

namespace {

std::string Number(uint64_t value) {
  return std::to_string(value);
}

std::string LimitOrNull(int32_t limit) {
  return limit > 0 ? std::to_string(limit) : "null";
}

const char* Flag(bool value) {
  return value ? "true" : "false";
}

}  // namespace

std::string DrivesJson(const std::vector<DriveFacts>& drives) {
  std::string out = "{\n  \"format\": 1,\n  \"drives\": [";
  // Written before each entry, so no comma follows the last one.
  const char* separator = "\n";
  for (const DriveFacts& d : drives) {
    out += separator;
    separator = ",\n";
    // An offline drive's counts are 0 in the record; written as numbers they would look like a
    // drive with no space left.
    const bool measured = !d.offline;
    out += "    {\"drive\": " + JsonString(std::string(1, d.letter) + ":");
    out += ", \"mount\": " +
           (d.mountPoint.empty() ? std::string("null") : JsonString(ValidUtf8(d.mountPoint)));
    out += ", \"symbol\": " + JsonString(std::string(1, static_cast<char>(d.symbol)));
    out += ", \"kind\": " + JsonString(DriveKindWord(d.symbol));
    // The label is converted from code page 437, unlike the mount point, which is only made valid
    // UTF-8.
    out += ", \"label\": " +
           (d.label.empty() ? std::string("null") : JsonString(Cp437TextToUtf8(d.label)));
    out += ", \"offline\": " + std::string(Flag(d.offline));
    out += ", \"hidden\": " + std::string(Flag(d.hidden));
    out += ", \"total_bytes\": " + (measured ? Number(d.totalBytes) : "null");
    out += ", \"free_bytes\": " + (measured ? Number(d.freeBytes) : "null");
    out += ", \"volume_file_bytes\": " + (measured ? Number(d.volumeFileBytes) : "null");
    // The report's text goes out unquoted, so 27.6 is read as a number.
    out += ", \"percent_free\": " + (measured && !d.percentFree.empty() ? d.percentFree : "null");
    out += ", \"limits\": {\"free_megabytes\": " + LimitOrNull(d.freeLimit) +
           ", \"percent\": " + LimitOrNull(d.percentLimit) + "}";
    out += ", \"under_limit\": {\"free\": " + std::string(Flag(d.underFree)) +
           ", \"percent\": " + Flag(d.underPercent) + "}}";
  }
  out += drives.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

#include "platform/machine/call_timeout.h"

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

constexpr uint32_t kMaxCallTimeoutMs = 3'600'000;

}  // namespace

bool CallTimeoutFromEnvironment(uint32_t& milliseconds, std::string& error) {
  milliseconds = kDefaultCallTimeoutMs;
  const char* text = std::getenv("OVAMETRIC_TIMEOUT_MS");
  if (text == nullptr || text[0] == '\0')
    return true;
  // The number decides, not how many digits spell it: leading zeros are allowed, and a value
  // past the limit stays past it however long it is.
  uint64_t value = 0;
  const std::string_view digits(text);
  bool valid = true;
  for (const char c : digits) {
    valid = valid && c >= '0' && c <= '9';
    if (valid && value <= kMaxCallTimeoutMs)
      value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (!valid || value < 1 || value > kMaxCallTimeoutMs) {
    error = "OVAMETRIC_TIMEOUT_MS must be a whole number of milliseconds from 1 to " +
            std::to_string(kMaxCallTimeoutMs) + ", not \"" + std::string(digits) + "\"";
    return false;
  }
  milliseconds = static_cast<uint32_t>(value);
  return true;
}

}  // namespace platform

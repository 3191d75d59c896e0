/*
 * Appends events as tab-separated lines to the file an environment variable names. The descriptor
 * is kept in one static variable: the first Enabled() opens it, and later changes to the
 * environment go unnoticed until ResetForTest(). Line() asks Enabled() itself, so callers need to
 * ask only to save the work of building fields.
 */
#include "platform/base/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/base/file_target.h"

namespace platform::trace {
namespace {

// Both are negative, so Enabled() can test for a descriptor with one comparison; they differ so
// that a failed open is not tried again at each event.
constexpr int kUnread = -2;
constexpr int kOff = -1;
int traceFile = kUnread;

int OpenTraceFile() {
  const char* path = std::getenv("OVAMETRIC_TRACE");
  if (path == nullptr || *path == '\0')
    return kOff;
  // A FIFO that nobody reads turns the trace off instead of stopping the program at the open.
  int fd = OpenWithoutWaiting(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
  return fd < 0 ? kOff : fd;
}

}  // namespace

bool Enabled() {
  if (traceFile == kUnread)
    traceFile = OpenTraceFile();
  return traceFile >= 0;
}

void Line(std::initializer_list<std::string_view> fields) {
  if (!Enabled())
    return;
  char line[4096];
  std::size_t length = 0;
  bool first = true;
  for (std::string_view field : fields) {
    if (!first && length < sizeof line - 1)
      line[length++] = '\t';
    first = false;
    // One byte is held back for the newline: at most 4095 bytes of fields and tabs, then '\n'.
    std::size_t room = sizeof line - 1 - length;
    std::size_t take = field.size() < room ? field.size() : room;
    std::memcpy(line + length, field.data(), take);
    length += take;
  }
  line[length++] = '\n';
  std::size_t written = 0;
  while (written < length) {
    ssize_t n = write(traceFile, line + written, length - written);
    if (n <= 0)
      break;
    written += static_cast<std::size_t>(n);
  }
}

Field Decimal(std::int64_t value) {
  Field field;
  char digits[24];
  int count = 0;
  bool negative = value < 0;
  // Negated as unsigned, because the lowest int64 has no positive counterpart. For -42 the
  // magnitude is 42, stored as '2', '4' and copied out backwards behind the sign.
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative)
    field.text[field.length++] = '-';
  while (count > 0) field.text[field.length++] = digits[--count];
  return field;
}

Field Hex(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  Field field;
  // A 32-bit value has at most eight digits. Higher digits than asked for are dropped: Hex(0x1234,
  // 2) gives "34".
  if (digits < 1)
    digits = 1;
  if (digits > 8)
    digits = 8;
  for (int i = digits - 1; i >= 0; --i)
    field.text[field.length++] = kDigits[(value >> (4 * i)) & 0xF];
  return field;
}

void ResetForTest() {
  if (traceFile >= 0)
    close(traceFile);
  traceFile = kUnread;
}

}  // namespace platform::trace

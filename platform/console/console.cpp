#include "platform/console/console.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/break_handler.h"
#include "platform/console/code_page_437.h"
#include "platform/console/terminal_capabilities.h"

namespace platform {
namespace {

ConsoleCapture* capture = nullptr;

// The error of the first write to standard output that failed; 0 while none has.
int outputError = 0;

// Writes all of `bytes`, going on after a signal (SIGINT is installed without SA_RESTART).
// Returns the error when the stream cannot be written to (closed, full disk), 0 otherwise.
int WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return 0;
}

class Stream {
 public:
  explicit Stream(int fd) : fd_(fd) {}
  ~Stream() { Flush(); }

  void Put(const char* bytes, size_t count, bool convert = true) {
    if (!decided_) {
      utf8_ = ConsoleLocaleIsUtf8();
      terminal_ = ::isatty(fd_) == 1;
      decided_ = true;
    }
    for (size_t i = 0; i < count; ++i) {
      char glyph[3];
      const bool toUtf8 = utf8_ && convert;
      const size_t length = toUtf8 ? Cp437ToUtf8(static_cast<uint8_t>(bytes[i]), glyph) : 1;
      if (!toUtf8)
        glyph[0] = bytes[i];
      if (used_ + length > sizeof buffer_)
        Flush();
      std::memcpy(buffer_ + used_, glyph, length);
      used_ += length;
    }
  }

  // A terminal shows each piece of text as soon as it is printed; a pipe or file gets full blocks.
  void EndOfText() {
    if (terminal_)
      Flush();
  }

  void Flush() {
    const int error = WriteAll(fd_, buffer_, used_);
    if (error != 0 && fd_ == STDOUT_FILENO && outputError == 0)
      outputError = error;
    used_ = 0;
  }

 private:
  int fd_;
  bool decided_ = false;
  bool utf8_ = false;
  bool terminal_ = false;
  char buffer_[4096];
  size_t used_ = 0;
};

Stream& Output() {
  static Stream stream(STDOUT_FILENO);
  return stream;
}
Stream& Error() {
  static Stream stream(STDERR_FILENO);
  return stream;
}

}  // namespace

int ConsoleOutputError() {
  return outputError;
}

namespace {

// The locale setlocale(LC_CTYPE, "") takes: the first of LC_ALL, LC_CTYPE and LANG that is set
// and not empty; the C locale when none is.
std::string_view CharacterSetLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0')
      return value;
  }
  return "C";
}

// Whether a locale name says UTF-8 for its character set ("lang_TERR.codeset@modifier"), as the
// C library compares them: letters and digits only, case ignored.
bool NamesUtf8(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos)
    return false;
  std::string_view codeset = name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string normal;
  for (const char c : codeset) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      normal += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return normal == "utf8";
}

bool FileExists(const std::string& path) {
  struct stat facts {};
  return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
}

// The answer where it is plain without loading the locale: the C locale has ASCII, and a locale
// named for UTF-8 whose character classes are installed in the system's locale folder is that
// locale (the C library tries the name as given, and with its character set's name in the
// C library's form, before any other). Unknown otherwise: a name without a character set, one
// the C library looks up elsewhere (LOCPATH) or through an alias, one that is missing.
std::optional<bool> PlainUtf8Answer() {
  const std::string_view name = CharacterSetLocaleName();
  if (name == "C" || name == "POSIX")
    return false;
  if (!NamesUtf8(name) || name.find('/') != std::string_view::npos || std::getenv("LOCPATH"))
    return std::nullopt;
  const std::string folder = "/usr/lib/locale/";
  const size_t dot = name.find('.');
  const size_t at = name.find('@', dot);
  const std::string normal = std::string(name.substr(0, dot)) + ".utf8" +
                             std::string(at == std::string_view::npos ? "" : name.substr(at));
  if (FileExists(folder + normal + "/LC_CTYPE") ||
      FileExists(folder + std::string(name) + "/LC_CTYPE")) {
    return true;
  }
  return std::nullopt;
}

}  // namespace

bool ConsoleLocaleIsUtf8() {
  // Loading a locale reads several files; where the answer is plain without that, it is not
  // loaded.
  if (const std::optional<bool> plain = PlainUtf8Answer())
    return *plain;
  // The environment's character set, read without keeping its locale: number formatting stays in
  // the C locale that the report's columns rely on. (The C library of a static program answers
  // nl_langinfo_l for no locale object of newlocale's, so the category is set and put back.)
  const char* current = ::setlocale(LC_CTYPE, nullptr);
  const std::string before = current != nullptr ? current : "C";
  bool utf8 = false;
  if (::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = ::nl_langinfo(CODESET);
    utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  }
  ::setlocale(LC_CTYPE, before.c_str());
  return utf8;
}

void ConsoleWrite(ConsoleStream stream, const char* bytes, size_t count) {
  dos::CheckBreak();
  if (capture != nullptr) {
    (stream == ConsoleStream::kOutput ? capture->output : capture->error).append(bytes, count);
    return;
  }
  if (stream == ConsoleStream::kOutput) {
    Output().Put(bytes, count);
    Output().EndOfText();
    return;
  }
  Output().Flush();
  Error().Put(bytes, count);
  Error().Flush();
}

void ConsoleWriteHostText(ConsoleStream stream, const std::string& text) {
  if (capture != nullptr) {
    (stream == ConsoleStream::kOutput ? capture->output : capture->error) += text;
    return;
  }
  Stream& target = stream == ConsoleStream::kOutput ? Output() : Error();
  if (stream == ConsoleStream::kError)
    Output().Flush();
  target.Put(text.data(), text.size(), false);
  target.Flush();
}

void ConsolePrint(ConsoleStream stream, const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (length < 0)
    return;
  if (static_cast<size_t>(length) < sizeof text) {
    ConsoleWrite(stream, text, static_cast<size_t>(length));
    return;
  }
  // Longer than any line of the program; formatted once more into room of the right size.
  std::vector<char> longer(static_cast<size_t>(length) + 1);
  va_start(arguments, format);
  std::vsnprintf(longer.data(), longer.size(), format, arguments);
  va_end(arguments);
  ConsoleWrite(stream, longer.data(), static_cast<size_t>(length));
}

void ConsoleFlush() {
  if (capture != nullptr)
    return;
  Output().Flush();
  Error().Flush();
}

namespace {

bool cursorSaved = false;

// A control sequence for a terminal that saves its cursor; nothing for any other output. Answers
// whether it was written.
bool WriteTerminalControl(const char* sequence) {
  if (capture != nullptr || ::isatty(STDOUT_FILENO) != 1 || !CurrentTerminal().savesCursor)
    return false;
  ConsoleFlush();  // after what the program printed so far
  size_t left = std::strlen(sequence);
  while (left > 0) {
    const ssize_t wrote = ::write(STDOUT_FILENO, sequence, left);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0)
      return true;
    sequence += wrote;
    left -= static_cast<size_t>(wrote);
  }
  return true;
}

}  // namespace

void ConsoleSaveTerminalCursor() {
  cursorSaved = WriteTerminalControl("\0337") || cursorSaved;
}

void ConsoleRestoreTerminalCursor() {
  if (WriteTerminalControl(kRestoreTerminalCursor))
    cursorSaved = false;
}

bool ConsoleTerminalCursorSaved() {
  return cursorSaved;
}

ConsoleCapture::ConsoleCapture() {
  capture = this;
}

ConsoleCapture::~ConsoleCapture() {
  capture = nullptr;
}

}  // namespace platform

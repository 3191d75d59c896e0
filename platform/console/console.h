// The DOS console: standard output and standard error as a DOS program writes them, in code
// page 437. In a locale whose character set is UTF-8 each byte goes out as the UTF-8 form of its
// glyph, to a terminal, a pipe or a file alike, so rules and box characters look as they did on
// a DOS screen and a file of the report is text of the user's character set; in any other locale
// the bytes go out as they are. Console output is a DOS call: a pending Ctrl-C reaches the break
// handler before the text is written.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

enum class ConsoleStream { kOutput, kError };

// Standard output is buffered (line by line on a terminal) and flushed before anything goes to
// standard error, so that both streams on one screen keep the order of the program.
void ConsoleWrite(ConsoleStream stream, const char* bytes, size_t count);
void ConsolePrint(ConsoleStream stream, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void ConsoleFlush();
// The error (an errno value) of the first write to standard output that failed, 0 while none has:
// a report that could not be written all is no success.
int ConsoleOutputError();
// Text of this computer rather than of the DOS program (a message about the machine file, which
// may name a path in UTF-8): it goes out unconverted.
void ConsoleWriteHostText(ConsoleStream stream, const std::string& text);

// The terminal's own cursor, saved where a run begins and put back where the run gives its text
// screen back, on this computer and on a simulated PC whose console is a terminal, so that a chart
// drawn on the terminal gives the shell its place back: the save writes DECSC, the restore DECRC
// and an erase from the cursor down. Nothing is written while the console is captured, standard
// output is no terminal, or the terminal cannot save its cursor (TERM unset or "dumb").
void ConsoleSaveTerminalCursor();
void ConsoleRestoreTerminalCursor();
// Whether the terminal holds a cursor saved by ConsoleSaveTerminalCursor that was not put back.
bool ConsoleTerminalCursorSaved();
// The bytes that ConsoleRestoreTerminalCursor writes, for a signal handler that gives the
// terminal back without the console's buffers.
inline constexpr char kRestoreTerminalCursor[] = "\0338\033[J";

// Whether the environment's locale (LC_ALL, LC_CTYPE or LANG) has UTF-8 as its character set:
// then the console's text is turned into UTF-8.
bool ConsoleLocaleIsUtf8();

// For tests: while one lives, the console writes into these strings, byte for byte, instead of
// the file descriptors.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  std::string output;
  std::string error;
};

}  // namespace platform

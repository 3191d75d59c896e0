// The BIOS side of the DOS edition on this computer: the cursor, the 80 x 25 text screen and the
// keyboard. On a terminal the cursor is the terminal's own (asked with a cursor-position report,
// moved with an escape sequence); saving the text screen marks where the cursor stood, and putting
// it back erases what was written since, so the screen shows again what it showed before. When
// standard output is no terminal, nothing is written to it: the screen is a buffer in memory and
// the cursor a pair of numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::host {

class TerminalScreen {
 public:
  TerminalScreen();

  bool OnTerminal() const { return terminal_; }
  void GetCursor(int& row, int& column);
  void SetCursor(int row, int column);
  void Save(uint8_t* bytes, size_t count);
  void Restore(const uint8_t* bytes, size_t count);
  // One key without echo; -1 when Ctrl-C was pressed or input ended.
  int ReadKey();

 private:
  // Asks the terminal where its cursor is; false when it does not answer.
  bool QueryCursor(int& row, int& column);
  void Write(const char* text);

  bool terminal_ = false;
  int row_ = 0;
  int column_ = 0;
  bool saved_ = false;
  int savedRow_ = 0;
  int savedColumn_ = 0;
  std::array<uint8_t, 4000> buffer_{};
};

}  // namespace platform::host

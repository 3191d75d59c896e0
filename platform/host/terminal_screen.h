// The BIOS side of the DOS edition on this computer: the cursor, the 80 x 25 text screen and the
// keyboard. On a terminal nothing is ever asked of the terminal: asking where its cursor stands
// means reading its input, where the answer would come behind what the user typed ahead, which
// would be lost or land in the shell's next command line. So the cursor is moved relative to
// where it is (a move one row up is one row up wherever it stands), and saving the text screen
// saves the terminal's cursor by escape sequence; putting the screen back returns the cursor
// there and erases what was written since, so the screen shows again what it showed before.
// The chart draws in the terminal's alternate screen, which leaves that saved cursor alone.
// When standard output is no terminal, nothing is written to it: the screen is a buffer in
// memory and the cursor a pair of numbers. A terminal that cannot move or save its cursor
// (TERM dumb, unset or unknown) gets no control bytes either; the numbers still follow.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::host {

class TerminalScreen {
 public:
  TerminalScreen();

  bool OnTerminal() const { return terminal_; }
  // On a terminal the position given is the one the moves so far make of the bottom row, where
  // the cursor of a shell stands as a program starts; SetCursor moves by the difference.
  void GetCursor(int& row, int& column);
  void SetCursor(int row, int column);
  void Save(uint8_t* bytes, size_t count);
  void Restore(const uint8_t* bytes, size_t count);
  // One key without echo; -1 when Ctrl-C was pressed or input ended.
  int ReadKey();

 private:
  // An escape sequence to the terminal, after what the program printed so far.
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

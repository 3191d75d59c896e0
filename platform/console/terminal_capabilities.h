// What the terminal that TERM names can show, read from its terminfo entry: a DOS program's
// screen needs colours for a graphics mode and cursor addressing to place it, and the text
// screen's cursor is saved, put back and moved only where the terminal can do that. A TERM that is
// unset, empty or names no entry known here (and "dumb", whose entry has neither) can do none
// of it: such a terminal gets plain text.
#pragma once

namespace platform {

struct TerminalCapabilities {
  int colours = 0;               // "colors": how many colours it shows, 0 for none
  bool addressesCursor = false;  // "cup": a cursor moved to a row and column
  bool savesCursor = false;      // "sc" and "rc": the cursor saved and put back
  // "cuu", "cud", "cuf" and "cub": the cursor moved by a count of rows or columns, which the
  // DOS screen of this computer writes in their ANSI form
  bool movesCursor = false;
};

// The capabilities of the terminal of TERM, read once in a run.
const TerminalCapabilities& CurrentTerminal();

// The capabilities of the terminal `name` (nullptr or empty: no terminal).
TerminalCapabilities CapabilitiesOf(const char* name);

// Whether a graphics screen can be shown on that terminal: at least the 8 colours of a colour
// terminal, and a cursor that can be placed.
bool ShowsGraphics(const TerminalCapabilities& terminal);

}  // namespace platform

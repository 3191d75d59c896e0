#include "platform/console/terminal_capabilities.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

// A string capability is there when terminfo answers neither "absent" (null) nor "cancelled" or
// "not a string" ((char*)-1).
bool HasString(const char* name) {
  const char* value = ::tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

}  // namespace

TerminalCapabilities CapabilitiesOf(const char* name) {
  TerminalCapabilities terminal;
  if (name == nullptr || name[0] == '\0')
    return terminal;
  // The entry is read into a terminal of its own and dropped again: nothing of curses stays set
  // up, and an entry that cannot be read says so through `error`, not on standard error.
  TERMINAL* before = cur_term;
  int error = 0;
  if (::setupterm(name, STDOUT_FILENO, &error) != OK)
    return terminal;
  const int colours = ::tigetnum("colors");
  terminal.colours = colours > 0 ? colours : 0;
  terminal.addressesCursor = HasString("cup");
  terminal.savesCursor = HasString("sc") && HasString("rc");
  terminal.movesCursor =
      HasString("cuu") && HasString("cud") && HasString("cuf") && HasString("cub");
  TERMINAL* read = ::set_curterm(before);
  if (read != nullptr && read != before)
    ::del_curterm(read);
  return terminal;
}

const TerminalCapabilities& CurrentTerminal() {
  static const TerminalCapabilities terminal = CapabilitiesOf(std::getenv("TERM"));
  return terminal;
}

bool ShowsGraphics(const TerminalCapabilities& terminal) {
  return terminal.colours >= 8 && terminal.addressesCursor;
}

}  // namespace platform

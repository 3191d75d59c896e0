// The help files WinHelp can open: those programs registered with RegisterHelpFiles, and the
// engine's own help on using help.
#pragma once

#include "platform/user/help.h"

namespace platform::user::help {

inline constexpr char kHelpOnHelp[] = "WINHELP.HLP";
// The text of the engine's own file, kHelpOnHelp.
extern const char kHelpOnHelpText[];

// The help file `fileName` names (its last path component, in any case): a registered file
// first, then the engine's own; null when there is none.
const HelpFileText* FindHelpFile(const char* fileName);

}  // namespace platform::user::help

// The help engine: a help window of the window layer showing one of the help files a program
// registered, with contents, links between topics, a keyword search and help on using help (the
// engine's own file, WINHELP.HLP).
#pragma once

#include <cstdint>

#include "platform/user/user_types.h"

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_PARTIALKEY = 0x0105;

// HELP_CONTENTS shows the contents of `helpFile`; HELP_PARTIALKEY shows the topic of the keyword
// `data` points to when exactly one topic has it, else opens the Search dialog on it (a null
// `data` or an empty keyword: on nothing typed); HELP_HELPONHELP shows how to use help; HELP_QUIT
// closes the help window. FALSE for a help file that is neither registered nor the engine's own
// (after saying so in a message box), for other commands, and when no display is open.
BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, uintptr_t data);

namespace platform::user {
// A help file a program carries: its name ("KOVA.HLP") and its text in the help engine's text
// form (see help/help_document.cpp).
struct HelpFileText {
  const char* name;
  const char* text;
};
// Hands a program's help files to the help engine, which WinHelp then finds by name, as a program
// once installed its help files beside itself. The table must outlive the program; registering
// the same table again changes nothing. False when the table is empty or no room is left.
bool RegisterHelpFiles(const HelpFileText* files, int count);

// The help file and topic the help window shows ("KOVA.HLP", "alarm"), or empty strings when the
// window is closed.
struct HelpPlace {
  const char* file;
  const char* topic;
};
HelpPlace ShownHelpTopic();
}  // namespace platform::user

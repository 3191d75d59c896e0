// The help engine: a help window of the window layer showing a help file built into the program.
#pragma once

#include "platform/user/user_types.h"

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_PARTIALKEY = 0x0105;

// Shows `helpFile` as `command` asks (contents, keyword search, help on help) or, with
// HELP_QUIT, closes its window. TRUE when the engine did what was asked.
BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD data);

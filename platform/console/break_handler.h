// int 23h: the program's Ctrl-C and Ctrl-Break handler. Every DOS call runs it at its boundary,
// console output included, and so do the machines' calls that wait; it sits with the console,
// below the machines and the DOS front end, so that all of them can.
#pragma once

namespace dos {

// Installed as the handler of SIGINT. The signal itself only records the request; the handler
// runs at the next DOS call boundary (or inside a call that waits), in normal context.
using BreakHandler = void (*)(int);
void SetBreakHandler(BreakHandler handler);  // nullptr: Ctrl-C is recorded and ignored
// Runs the break handler now if a Ctrl-C is pending.
void CheckBreak();

}  // namespace dos

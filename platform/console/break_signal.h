// Ctrl-C and Ctrl-Break as a pending request. The SIGINT handler only sets a flag; DOS calls
// look at it at their boundaries, and machine calls that wait poll it so that a wait ends early.
#pragma once

namespace platform {

void InstallBreakSignal();  // SIGINT records a request from now on
bool BreakRequested();
void ClearBreakRequest();
// Behaves as if SIGINT had arrived: tests, and a Ctrl-C typed into a window of the program.
void RequestBreak();

// Sleeps up to `milliseconds`, returning early (false) when a break is requested.
bool SleepUnlessBreak(unsigned milliseconds);

}  // namespace platform

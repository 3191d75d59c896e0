// The window layer's lines of the trace (docs/trace.md): captions, beeps, timers and the place of
// main windows, as a person would see them.
#pragma once

#include "platform/user/internal/user_state.h"

// A top-level window got its caption (at creation) or a caption other than the one it had.
void TraceCaption(const WindowObject& w);
// An overlapped top-level window (the kind a program's main window is: neither a child nor a
// popup such as a dialog or a message box) was placed, moved or sized.
void TraceWindowPlace(const WindowObject& w);
void TraceBeep(UINT type);
// A message box opens with this text (its caption comes as the box window's caption line).
void TraceMessageBox(const char* text);
void TraceTimerStart(UINT id, UINT elapseMs);
void TraceTimerStop(UINT id);

/*
 * Turns window-layer events into trace lines, each a fixed keyword followed by text or decimal
 * numbers.
 */
#include "platform/user/user_trace.h"

#include "platform/base/trace.h"

namespace trace = platform::trace;

void TraceCaption(const WindowObject& w) {
  // Child windows, such as controls, write no caption line.
  if (w.parent != nullptr || !trace::Enabled())
    return;
  trace::Line({"caption", w.text});
}

void TraceWindowPlace(const WindowObject& w) {
  // WS_OVERLAPPED is 0 and cannot be tested as a bit, so the absence of the other two kinds stands
  // for it.
  if (w.parent != nullptr || (w.style & (WS_CHILD | WS_POPUP)) != 0 || !trace::Enabled())
    return;
  trace::Line({"window", trace::Decimal(w.window.left), trace::Decimal(w.window.top),
               trace::Decimal(w.window.right), trace::Decimal(w.window.bottom)});
}

void TraceBeep(UINT type) {
  // Signed, so that a type of 0xFFFFFFFF reads as -1.
  if (trace::Enabled())
    trace::Line({"beep", trace::Decimal(static_cast<int32_t>(type))});
}

void TraceMessageBox(const char* text) {
  trace::Line({"messagebox", text});
}

void TraceTimerStart(UINT id, UINT elapseMs) {
  if (trace::Enabled())
    trace::Line({"timer", trace::Decimal(id), trace::Decimal(elapseMs)});
}

void TraceTimerStop(UINT id) {
  if (trace::Enabled())
    trace::Line({"killtimer", trace::Decimal(id)});
}

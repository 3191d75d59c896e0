/*
 * Turns a pending break request into one ordinary call of the installed handler.
 */
#include "platform/console/break_handler.h"

#include "platform/console/break_signal.h"

namespace dos {
namespace {

BreakHandler breakHandler = nullptr;

}  // namespace

void CheckBreak() {
  if (!platform::BreakRequested())
    return;
  // Cleared first, since a handler that prints re-enters CheckBreak through ConsoleWrite.
  platform::ClearBreakRequest();
  if (breakHandler != nullptr)
    breakHandler(0);
}

void SetBreakHandler(BreakHandler handler) {
  breakHandler = handler;
  platform::InstallBreakSignal();
}

}  // namespace dos

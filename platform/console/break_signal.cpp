/*
 * Records break requests in one flag, so several before a clear count as one.
 */
#include "platform/console/break_signal.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace platform {
namespace {

volatile std::sig_atomic_t breakPending = 0;

extern "C" void OnSigint(int) {
  breakPending = 1;
}

}  // namespace

void InstallBreakSignal() {
  struct sigaction action {};
  action.sa_handler = OnSigint;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking read returns so the request is seen
  sigaction(SIGINT, &action, nullptr);
}

bool BreakRequested() {
  return breakPending != 0;
}
void ClearBreakRequest() {
  breakPending = 0;
}
void RequestBreak() {
  breakPending = 1;
}

bool SleepUnlessBreak(unsigned milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) {
    if (BreakRequested())
      return false;
    const auto left = end - Clock::now();
    // sleep_for resumes after a signal, so short slices let the loop notice a request: 25 ms
    // passes as about 10, 10 and 5.
    std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(10)));
  }
  // Catches a request made during the last slice, or before a wait of 0 ms, which skips the loop.
  return !BreakRequested();
}

}  // namespace platform

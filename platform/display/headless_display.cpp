// The headless display: a desktop in memory, a virtual clock, input from the script. Without a
// script the clock follows real time, so a session in a terminal behaves as on a screen.
#include <chrono>
#include <thread>

#include "platform/display/display.h"

namespace platform::display {

namespace {

class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay(int width, int height, DisplayClient* client)
      : size_{width, height}, client_(client) {}

  const char* Name() const override { return "headless"; }
  SIZE ScreenSize() const override { return size_; }
  DWORD Now() override { return now_; }

  bool Wait(DWORD deadline) override {
    for (;;) {
      if (waiting_) {
        if (deadline < target_) {
          if (deadline > now_)
            now_ = deadline;
          return true;
        }
        if (target_ > now_)  // Advance may have passed the script's wait already
          now_ = target_;
        waiting_ = false;
        return true;
      }
      DWORD ms = 0;
      switch (client_->RunScriptStep(&ms)) {
        case ScriptStep::kNone:
          if (deadline == kNoDeadline)
            return false;
          if (deadline > now_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(deadline - now_));
            now_ = deadline;
          }
          return true;
        case ScriptStep::kInput:
          return true;
        case ScriptStep::kWait:
          waiting_ = true;
          target_ = now_ + ms;
          continue;
        case ScriptStep::kEnded:
          return false;
      }
    }
  }

  // Input the script already holds reaches a program that only peeks at its queue (an abort
  // procedure pumping messages while a page is produced): PeekMessage asks when nothing else is
  // waiting, and one step runs; time passes only while the program waits.
  void Poll() override {
    if (waiting_)
      return;
    DWORD ms = 0;
    if (client_->RunScriptStep(&ms) == ScriptStep::kWait) {
      waiting_ = true;
      target_ = now_ + ms;
    }
  }
  void WindowChanged(HWND, const WindowView&) override {}
  void PixelsChanged(HWND, const Picture&) override {}
  void WindowDestroyed(HWND) override {}
  void MenuChanged(const MenuView&) override {}
  void Raise(HWND) override {}
  void Beep(UINT) override {}
  void Advance(DWORD ms) override { now_ += ms; }

 private:
  SIZE size_;
  DisplayClient* client_;
  DWORD now_ = 0;
  bool waiting_ = false;
  DWORD target_ = 0;
};

}  // namespace

std::unique_ptr<Display> MakeHeadlessDisplay(int width, int height, DisplayClient* client) {
  return std::make_unique<HeadlessDisplay>(width, height, client);
}

}  // namespace platform::display

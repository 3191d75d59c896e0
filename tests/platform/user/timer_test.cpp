// Timers: ticks in the main loop and in a nested PeekMessage pump, callbacks, exhaustion.
#include <gtest/gtest.h>

#include "tests/platform/user/message_recorder.h"

using namespace user_test;

namespace {

// Checks timers on a clock the tests move themselves, either by AdvanceClock or by a script's
// "wait". A tick takes one of two paths: a timer without a callback reaches the recorder as
// WM_TIMER, while one set with CountTick raises this counter and leaves no record. Moving the
// clock delivers nothing by itself here; a pump, a script loop or a message box has to run
// afterwards.
int callbackTicks = 0;
// Expects id 2, so a test that uses this callback must give its timer that id.
LRESULT CountTick(HWND, UINT message, UINT id, DWORD) {
  EXPECT_EQ(message, WM_TIMER);
  EXPECT_EQ(id, 2u);
  ++callbackTicks;
  return 1;
}

class Timers : public ::testing::Test {
 protected:
  // The first paint is pumped away before the filter is set and the record cleared. The counter is
  // a global that outlives each fixture, so it has to be zeroed here.
  void SetUp() override {
    platform::user::ResetForTest();
    RegisterRecorder();
    hwnd = MakeRecorderWindow();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    PumpWaiting();
    RecordOnly({WM_TIMER});
    ClearRecord();
    callbackTicks = 0;
  }
  HWND hwnd = nullptr;
};

TEST_F(Timers, TicksReachTheProcedureOrTheCallback) {
  ASSERT_EQ(SetTimer(hwnd, 1, 10000, nullptr), 1u);
  ASSERT_EQ(SetTimer(hwnd, 2, 1000, CountTick), 2u);
  platform::user::AdvanceClock(999);
  PumpWaiting();
  ExpectSequence({}, hwnd, "before the first second");
  EXPECT_EQ(callbackTicks, 0);
  platform::user::AdvanceClock(1);
  PumpWaiting();
  EXPECT_EQ(callbackTicks, 1);
  ExpectSequence({}, hwnd, "timer 2 goes to its callback, not the procedure");
  // The clock jumps from 1000 to 10000 ms, which is exactly when timer 1 falls due.
  platform::user::AdvanceClock(9000);
  PumpWaiting();
  ExpectSequence({{WM_TIMER, kPosted | kWParam, 1}}, hwnd, "timer 1 after ten seconds");
  EXPECT_EQ(callbackTicks, 2) << "nine missed seconds give one tick, not nine";
}

TEST_F(Timers, TheMainLoopServesTicksInClockOrder) {
  SetTimer(hwnd, 1, 3000, nullptr);
  SetTimer(hwnd, 2, 1000, CountTick);
  // Unlike one AdvanceClock jump, a script's wait delivers each period's tick, so none are merged.
  RunScript("wait 6500");
  // Timer 1 at 3 s and 6 s; timer 2 every second: six ticks by 6.5 s.
  ExpectSequence({{WM_TIMER, kPosted | kWParam, 1}, {WM_TIMER, kPosted | kWParam, 1}}, hwnd,
                 "timer 1 in the main loop");
  EXPECT_EQ(callbackTicks, 6);
}

TEST_F(Timers, ANestedPeekMessagePumpServesTicksToo) {
  SetTimer(hwnd, 1, 1000, nullptr);
  // The recorder notes a message before it calls the hook, so WM_USER comes first at depth 0. Each
  // of the three one-second steps then yields one WM_TIMER dispatched from inside the hook, at
  // depth 1: four entries in all.
  SetHook([](HWND h, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message != WM_USER)
      return false;
    // A long piece of work that keeps messages flowing, as a printing abort procedure does.
    for (int i = 0; i < 3; ++i) {
      platform::user::AdvanceClock(1000);
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
    (void)h;
    return true;
  });
  // The filter from SetUp lets only WM_TIMER through, so WM_USER must be added to be counted.
  RecordOnly({WM_TIMER, WM_USER});
  PostMessage(hwnd, WM_USER, 0, 0);
  PumpWaiting();
  ASSERT_EQ(Record().size(), 4u);
  EXPECT_EQ(Record()[0].message, WM_USER);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(Record()[i].message, WM_TIMER);
    EXPECT_EQ(Record()[i].depth, 1) << "tick " << i << " is served inside the work";
  }
}

TEST_F(Timers, KillingAndDestroyingStopTheTicks) {
  SetTimer(hwnd, 1, 1000, nullptr);
  SetTimer(hwnd, 2, 1000, CountTick);
  EXPECT_TRUE(KillTimer(hwnd, 1));
  EXPECT_FALSE(KillTimer(hwnd, 1));
  platform::user::AdvanceClock(1000);
  PumpWaiting();
  ExpectSequence({}, hwnd, "killed timer");
  EXPECT_EQ(callbackTicks, 1);
  // Timer 2 is still running here; destroying its window must release it.
  DestroyWindow(hwnd);
  EXPECT_EQ(platform::user::LiveTimers(), 0);
}

TEST_F(Timers, SettingATimerAgainRestartsItsPeriod) {
  SetTimer(hwnd, 1, 1000, nullptr);
  platform::user::AdvanceClock(800);
  EXPECT_EQ(SetTimer(hwnd, 1, 1000, nullptr), 1u);
  EXPECT_EQ(platform::user::LiveTimers(), 1);
  // That makes 1600 ms since the first SetTimer but only 800 since the second. A tick now would
  // mean the old period was kept; the new one ends at 1800.
  platform::user::AdvanceClock(800);
  PumpWaiting();
  ExpectSequence({}, hwnd, "restarted timer after 800 ms");
  platform::user::AdvanceClock(200);
  PumpWaiting();
  ExpectSequence({{WM_TIMER, kPosted}}, hwnd, "restarted timer after 1000 ms");
}

TEST_F(Timers, ZeroWhenNoTimerIsLeft) {
  platform::user::SetTimerLimit(2);
  EXPECT_EQ(SetTimer(hwnd, 1, 1000, nullptr), 1u);
  EXPECT_EQ(SetTimer(hwnd, 2, 1000, CountTick), 2u);
  EXPECT_EQ(SetTimer(hwnd, 3, 1000, nullptr), 0u);
  EXPECT_EQ(SetTimer(hwnd, 1, 500, nullptr), 1u) << "restarting a running timer needs no new one";
  // Frees one of the two places, so timer 3, refused above, can now be had.
  KillTimer(hwnd, 2);
  EXPECT_EQ(SetTimer(hwnd, 3, 1000, nullptr), 3u);
}

// The start-up's retry loop: "Too many clocks or timers" with Retry and Cancel, answered from
// the keyboard, while no timer can be had.
TEST_F(Timers, RetryBoxAnswersRetryThenCancel) {
  platform::user::SetTimerLimit(0);
  // The keys are loaded before the loop because MessageBox returns only once it is answered. R
  // answers the first box and SetTimer fails again; Escape answers the second and ends the loop.
  platform::user::LoadScriptText("key R\nkey Escape\n", ".");
  int boxes = 0;
  int answer = 0;
  while (SetTimer(hwnd, 1, 1000, nullptr) == 0) {
    ++boxes;
    answer =
        MessageBox(hwnd, "Too many clocks or timers", "KOVA", MB_ICONEXCLAMATION | MB_RETRYCANCEL);
    if (answer != IDRETRY)
      break;
  }
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(hwnd)) << "the owner is enabled again after the box";
  EXPECT_EQ(GetActiveWindow(), hwnd);
}

}  // namespace

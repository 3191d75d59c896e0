// Timers: ticks in the main loop and in a nested PeekMessage pump, callbacks, exhaustion.
#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "platform/user/internal/user_state.h"
#include "tests/platform/user/message_recorder.h"
#include "tests/platform/user/test_resources.h"
#include "tests/support/trace_file.h"

using namespace user_test;

namespace {

// Simulated time drives these tests: AdvanceClock moves the clock, and a pump or a script then
// delivers the ticks that are due. A tick shows up either as WM_TIMER in the recorder's record or,
// for a timer with a callback, as a count in this variable, so a test reads both to tell where it
// went. The trace test at the end works differently and compares the number of trace lines before
// and after each step.
int callbackTicks = 0;
// The check on the id binds the callers: a timer that uses this callback must be set with id 2. A
// timer callback receives no user data, so the count has to live at file scope.
LRESULT CountTick(HWND, UINT message, UINT id, DWORD) {
  EXPECT_EQ(message, WM_TIMER);
  EXPECT_EQ(id, 2u);
  ++callbackTicks;
  return 1;
}

class Timers : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::user::ResetForTest();
    RegisterRecorder();
    hwnd = MakeRecorderWindow();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // Delivers what showing the window left in the queue, so that each test starts with nothing
    // waiting.
    PumpWaiting();
    RecordOnly({WM_TIMER});
    ClearRecord();
    // The fixture is built anew for each test but this counter is not, so ticks of an earlier test
    // would be added to the next.
    callbackTicks = 0;
  }
  HWND hwnd = nullptr;
};

TEST_F(Timers, TicksReachTheProcedureOrTheCallback) {
  ASSERT_EQ(SetTimer(hwnd, 1, 10000, nullptr), 1u);
  ASSERT_EQ(SetTimer(hwnd, 2, 1000, CountTick), 2u);
  // One millisecond short of timer 2's period, so neither timer is due yet; the next step of 1 ms
  // makes exactly 1000.
  platform::user::AdvanceClock(999);
  PumpWaiting();
  ExpectSequence({}, hwnd, "before the first second");
  EXPECT_EQ(callbackTicks, 0);
  platform::user::AdvanceClock(1);
  PumpWaiting();
  EXPECT_EQ(callbackTicks, 1);
  ExpectSequence({}, hwnd, "timer 2 goes to its callback, not the procedure");
  // The clock goes from 1000 to 10000 in one jump. Timer 1 comes due once; timer 2 passes nine
  // periods, but its missed ticks merge into one, so the count goes from 1 to 2.
  platform::user::AdvanceClock(9000);
  PumpWaiting();
  ExpectSequence({{WM_TIMER, kPosted | kWParam, 1}}, hwnd, "timer 1 after ten seconds");
  EXPECT_EQ(callbackTicks, 2) << "nine missed seconds give one tick, not nine";
}

TEST_F(Timers, TheMainLoopServesTicksInClockOrder) {
  SetTimer(hwnd, 1, 3000, nullptr);
  SetTimer(hwnd, 2, 1000, CountTick);
  // The wait serves ticks as the clock reaches them, so none merge. A single jump of 6500 ms
  // followed by a pump would give one tick for each timer.
  RunScript("wait 6500");
  // Timer 1 at 3 s and 6 s; timer 2 every second: six ticks by 6.5 s.
  ExpectSequence({{WM_TIMER, kPosted | kWParam, 1}, {WM_TIMER, kPosted | kWParam, 1}}, hwnd,
                 "timer 1 in the main loop");
  EXPECT_EQ(callbackTicks, 6);
}

TEST_F(Timers, ANestedPeekMessagePumpServesTicksToo) {
  SetTimer(hwnd, 1, 1000, nullptr);
  // The hook takes over WM_USER alone and lets WM_TIMER pass on to the usual handling. The
  // recorder still notes the WM_USER that the hook handles.
  SetHook([](HWND h, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message != WM_USER)
      return false;
    // A long piece of work that keeps messages flowing, as a printing abort procedure does.
    for (int i = 0; i < 3; ++i) {
      // One period for each round, with the queue drained in between, gives one tick a round.
      // Advancing 3000 ms at once would leave a single tick.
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
  // Replaces the filter set in SetUp, so that the message that starts the work is on record beside
  // its ticks.
  RecordOnly({WM_TIMER, WM_USER});
  PostMessage(hwnd, WM_USER, 0, 0);
  PumpWaiting();
  // WM_USER first, then three ticks. Their depth of 1 shows that they were dispatched while the
  // procedure was still inside WM_USER, not after it returned.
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
  // The first call removed the timer, so the second finds none of that id and answers FALSE.
  EXPECT_FALSE(KillTimer(hwnd, 1));
  platform::user::AdvanceClock(1000);
  PumpWaiting();
  ExpectSequence({}, hwnd, "killed timer");
  // Timer 2 is the control: its tick proves that the clock moved and the queue was served, so
  // timer 1's silence comes from the kill.
  EXPECT_EQ(callbackTicks, 1);
  DestroyWindow(hwnd);
  // Timer 2 was never killed by id; destroying its window removed it.
  EXPECT_EQ(platform::user::LiveTimers(), 0);
}

TEST_F(Timers, SettingATimerAgainRestartsItsPeriod) {
  SetTimer(hwnd, 1, 1000, nullptr);
  platform::user::AdvanceClock(800);
  // The same window and id replace the running timer, which is why the live count stays at 1.
  EXPECT_EQ(SetTimer(hwnd, 1, 1000, nullptr), 1u);
  EXPECT_EQ(platform::user::LiveTimers(), 1);
  // Now 1600 ms after the first set but 800 after the second. Had the old period gone on, a tick
  // would have been due at 1000.
  platform::user::AdvanceClock(800);
  PumpWaiting();
  ExpectSequence({}, hwnd, "restarted timer after 800 ms");
  platform::user::AdvanceClock(200);
  PumpWaiting();
  ExpectSequence({{WM_TIMER, kPosted}}, hwnd, "restarted timer after 1000 ms");
}

TEST_F(Timers, ZeroWhenNoTimerIsLeft) {
  // With two timers allowed, ids 1 and 2 fill the limit and id 3 gets 0. Killing timer 2 frees the
  // place that id 3 then takes.
  platform::user::SetTimerLimit(2);
  EXPECT_EQ(SetTimer(hwnd, 1, 1000, nullptr), 1u);
  EXPECT_EQ(SetTimer(hwnd, 2, 1000, CountTick), 2u);
  EXPECT_EQ(SetTimer(hwnd, 3, 1000, nullptr), 0u);
  EXPECT_EQ(SetTimer(hwnd, 1, 500, nullptr), 1u) << "restarting a running timer needs no new one";
  KillTimer(hwnd, 2);
  EXPECT_EQ(SetTimer(hwnd, 3, 1000, nullptr), 3u);
}

// The start-up's retry loop: "Too many clocks or timers" with Retry and Cancel, answered from
// the keyboard, while no timer can be had.
TEST_F(Timers, RetryBoxAnswersRetryThenCancel) {
  // With no timer to be had, SetTimer answers 0 on each try, so the loop ends only through the
  // box's answer.
  platform::user::SetTimerLimit(0);
  // One script serves both boxes in turn: R answers the first with Retry, SetTimer fails again,
  // and Escape answers the second with Cancel, which leaves the loop.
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

namespace timer_trace {

// TRUE for WM_INITDIALOG lets the dialog set its default focus; FALSE for the rest leaves them to
// the default handling.
LRESULT QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The trace tells of the program's timers: those of its windows, children of its own classes and
// callbacks; the controls' own (a scroll bar's repeat, the caret of an edit) stay out of it.
TEST(TimerTrace, OnlyTheProgramsOwnTimersAreTraced) {
  test_support::TraceFile trace;
  platform::user::ResetForTest();
  RegisterRecorder();
  HWND main = MakeRecorderWindow();
  ShowWindow(main, SW_SHOWNORMAL);
  HWND child = CreateWindow("Recorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, main, nullptr,
                            nullptr, nullptr);
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(QuietDialogProc), nullptr);
  HWND dialog = CreateDialog(RegisterTestResources(), MAKEINTRESOURCE(kTestDialog), main, proc);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOWNORMAL);
  PumpWaiting();
  struct Case {
    const char* what;
    HWND window;
    bool traced;
  } cases[] = {
      {"the main window", main, true},
      {"a child of the program's class", child, true},
      {"the program's dialog", dialog, true},
      {"a scroll bar", GetDlgItem(dialog, kDialogScroll), false},
      {"an edit", GetDlgItem(dialog, kDialogEdit), false},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.window, nullptr) << c.what;
    // Counts are taken anew for each case, because the trace keeps the lines of the cases before
    // it.
    const size_t started = trace.Lines("timer").size(), stopped = trace.Lines("killtimer").size();
    ASSERT_EQ(SetTimer(c.window, 77, 250, nullptr), 77u) << c.what;
    EXPECT_TRUE(KillTimer(c.window, 77)) << c.what;
    ASSERT_EQ(SetTimer(c.window, 78, 250, nullptr), 78u) << c.what;
    // The second timer is ended through its window, not its id, so both ways of stopping are
    // checked. A traced window thus adds two lines of each kind, a control none.
    KillTimersOf(c.window);
    const size_t lines = c.traced ? 1 : 0;
    EXPECT_EQ(trace.Lines("timer").size(), started + 2 * lines) << c.what;
    EXPECT_EQ(trace.Lines("killtimer").size(), stopped + 2 * lines) << c.what;
  }
  // A click on the scroll bar's arrow starts its repeat; the focus in the edit, its caret.
  const size_t before = trace.Lines("timer").size();
  RECT arrow;
  ASSERT_TRUE(platform::user::GetDlgItemScreenRect(dialog, kDialogScroll, &arrow));
  // Three pixels in from the corner falls on the left arrow of the horizontal bar.
  platform::user::InjectClick(arrow.left + 3, arrow.top + 3);
  SetFocus(GetDlgItem(dialog, kDialogEdit));
  PumpWaiting();
  EXPECT_EQ(trace.Lines("timer").size(), before);
  const TIMERPROC none = nullptr;
  // A timer without a window has its id chosen by the call, so the test asks only for a value
  // other than 0.
  EXPECT_NE(SetTimer(nullptr, 0, 100, none), 0u);
  EXPECT_EQ(trace.Lines("timer").size(), before + 1) << "a callback timer of the program";
  DestroyWindow(dialog);
  // The dialog calls through this instance until it is destroyed, so it is freed after
  // DestroyWindow.
  FreeProcInstance(proc);
  platform::user::ResetForTest();
}

}  // namespace timer_trace

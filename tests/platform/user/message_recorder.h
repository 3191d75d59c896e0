// Message-sequence testing: a window procedure that records every message it gets, expected
// sequences as tables, and a comparison that prints the whole record on a mismatch.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/session.h"
#include "platform/user/user.h"

namespace user_test {

enum Flags : unsigned {
  kSent = 0,
  kPosted = 1,    // came from the queue through DispatchMessage
  kOptional = 2,  // may be missing
  kWParam = 4,    // wParam must match
  kLParam = 8,    // lParam must match
};

struct Expected {
  UINT message;
  unsigned flags = kSent;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct Recorded {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool posted;
  int depth;
};

const char* MessageName(UINT message);

// The record of every window made with the recording class, in order.
std::vector<Recorded>& Record();
void ClearRecord();
// Only these messages are recorded when the set is not empty.
void RecordOnly(std::vector<UINT> messages);

// Registers the class "Recorder" (the test menu when `withMenu`) and the procedure that records.
void RegisterRecorder(bool withMenu = true);
HWND MakeRecorderWindow(int x = 92, int y = 90, int width = 456, int height = 240,
                        DWORD style = WS_OVERLAPPEDWINDOW);

// Each test on a fresh desktop with the class "Recorder" (no menu); Make shows a recorder window
// of 200 x 150 at (x, y) and takes the messages that are waiting.
class RecorderWindows : public ::testing::Test {
 protected:
  void SetUp() override;
  HWND Make(int x, int y);
};

// A procedure the recorder calls for a message after recording it (answer 0: go on to
// DefWindowProc); lets a test add behaviour (a nested pump in WM_TIMER, say).
using Hook = bool (*)(HWND, UINT, WPARAM, LPARAM, LRESULT*);
void SetHook(Hook hook);

// Takes and dispatches every message waiting now, without waiting (the record marks them posted).
void PumpWaiting();
// Runs the script (a "stop" is added) through a GetMessage loop until it ends.
void RunScript(const std::string& script);

// Compares the record (of `hwnd`, or of every window when null) with the table.
void ExpectSequence(const std::vector<Expected>& expected, HWND hwnd, const char* what);

}  // namespace user_test

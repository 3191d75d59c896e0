// Walking dialogs as a person would: an owner window with a timer, a dialog procedure shaped like
// the program's own that records what it receives, a script command "check NAME" that notes the
// state of every control of the open dialog, and "picture NAME" that cuts the dialog out of the
// desktop.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/session.h"
#include "platform/user/user.h"
#include "tests/platform/user/dialogs/dialog_picture.h"

namespace dialog_test {

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  int focusId;  // the control that had the focus when it arrived (0: none)
  // The window named by the handle word of WM_COMMAND, WM_CTLCOLOR and WM_HSCROLL, as the id of
  // the control (0: the dialog itself, -100: no window).
  int fromId;
};

// The state of the open dialog's controls when the script said "check NAME".
struct ControlState {
  std::string text;
  int check = 0;
  int selStart = 0, selEnd = 0;  // edits
  int scrollPos = 0;             // scroll bars
  bool enabled = true;
  LRESULT dlgCode = 0;  // what the control answers to WM_GETDLGCODE
};
struct Checkpoint {
  int focusId = 0;
  bool ownerEnabled = true;
  int ownerTicks = 0;
  int callbackTicks = 0;
  std::map<int, ControlState> controls;
};

// A hook runs first for every message; answering true means handled with *answer.
using Hook = bool (*)(HWND, UINT, WPARAM, LPARAM, LRESULT* answer);

struct Probe {
  std::vector<Received> received;
  std::map<std::string, Checkpoint> checkpoints;
  // Pictures of the open dialog taken by the script command "picture NAME".
  std::map<std::string, platform::gdi::Surface> pictures;
  HWND dialog = nullptr;
  HWND owner = nullptr;
  int ownerTicks = 0;     // timer 1 of the owner, to its window procedure
  int callbackTicks = 0;  // timer 2 of the owner, to a callback
  int templateId = 0;
  bool modeless = false;
  LRESULT initAnswer = TRUE;
  Hook hook = nullptr;
  // The program's own procedure, when set: it answers every message the hook leaves.
  DLGPROC program = nullptr;
};

Probe& TheProbe();
// The dialog procedure: records every message, gives it to the hook, then to the program's
// procedure when one is set. Without one: WM_CLOSE posts command 2, commands 1 and 2 end the
// dialog (a modeless one is destroyed), colour requests of dialogs, statics and buttons get the
// button face, the upper area gets its sunken frame.
LRESULT TestDialogProc(HWND, UINT, WPARAM, LPARAM);

// Each test starts with an owner window that stands as the program's main window (MainWindow,
// the face brush), timer 1 to its procedure and timer 2 to a callback, both every second, and the
// drive table and the refresh interval as at a program start.
class DialogWalk : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the program's menu command `command` (one of the Run...Dialog calls) with the script.
  void RunCommand(void (*command)(HWND owner), const std::string& script);
  // Runs dialog `id` modally with the script (lines of script commands); answers its result.
  int RunModal(int id, const std::string& script);
  // Runs a modeless dialog `id` in a PeekMessage pump that gives every message to
  // IsDialogMessage first, with the script, until the dialog is gone or the script has ended.
  void RunModeless(int id, const std::string& script);
  // The messages of one kind the procedure received, in order.
  std::vector<Received> Messages(UINT message) const;
  // The commands received (id and notification), in order, with the focus at each.
  std::vector<Received> Commands() const;
  const Checkpoint& At(const std::string& name) const;
};

}  // namespace dialog_test

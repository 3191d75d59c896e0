/*
 * Runs a dialog from a script and keeps what happened for the test to read afterwards. SetUp
 * builds an owner window with two timers and a fresh Probe, the one shared record. A Run call
 * loads the script before it opens the dialog, because the dialog's message loop is what carries
 * the script out. Meanwhile TestDialogProc logs messages, and the "check" and "picture" commands
 * store snapshots under a name. Messages, Commands and At then read the Probe once the dialog is
 * gone.
 */
#include "tests/dialogs/dialog_walk.h"

#include <cstdio>

#include "dialogs/dialog_look.h"
#include "platform/kernel/kernel.h"
#include "resources/kova_resources.h"
#include "resources/resource_ids.h"
#include "survey/drive_table.h"
#include "winstate/window_state.h"

namespace dialog_test {

namespace {

constexpr UINT kOwnerTimer = 1;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kOwnerTimer) {
    ++TheProbe().ownerTicks;
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Dispatching a timer message that has a callback calls the callback instead of the window
// procedure, so these ticks never reach OwnerProc.
LRESULT BlinkCallback(HWND, UINT, UINT, DWORD) {
  ++TheProbe().callbackTicks;
  return 0;
}

// Focus on the dialog window itself counts as none, since it is no control; this relies on
// Probe.dialog being set already.
int FocusId() {
  HWND focus = GetFocus();
  return focus != nullptr && focus != TheProbe().dialog ? GetDlgCtrlID(focus) : 0;
}

bool IsClass(HWND hwnd, const char* name) {
  char buffer[32] = {};
  GetClassName(hwnd, buffer, sizeof buffer);
  return std::string(buffer) == name;
}

// Reads the controls live, at the moment the script reaches the line. Without an open dialog the
// command fails with an error text, and the Run call then reports it through ScriptErrors.
bool CheckCommand(const std::string& name, std::string* error) {
  HWND dialog = platform::user::ScriptDialog();
  if (dialog == nullptr) {
    *error = "no dialog to check";
    return false;
  }
  Probe& p = TheProbe();
  Checkpoint c;
  c.focusId = FocusId();
  c.ownerEnabled = p.owner != nullptr && IsWindowEnabled(p.owner);
  c.ownerTicks = p.ownerTicks;
  c.callbackTicks = p.callbackTicks;
  // Visits direct children in window order. Controls that share an id share one entry, and the
  // last one visited stays.
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    ControlState s;
    // Holds 255 characters and the terminator; longer text is noted cut.
    char text[256] = {};
    GetWindowText(child, text, sizeof text);
    s.text = text;
    s.enabled = IsWindowEnabled(child) != FALSE;
    s.dlgCode = SendMessage(child, WM_GETDLGCODE, 0, 0);
    // Button, edit and scroll bar queries have a meaning just for their own class, so the class is
    // tested first and other controls keep the defaults.
    if (IsClass(child, "Button"))
      s.check = static_cast<int>(SendMessage(child, BM_GETCHECK, 0, 0));
    if (IsClass(child, "Edit")) {
      // One answer carries both ends of the selection: the start in the low half, the end in the
      // high half.
      const auto sel = static_cast<uintptr_t>(SendMessage(child, EM_GETSEL, 0, 0));
      s.selStart = LOWORD_P(sel);
      s.selEnd = HIWORD_P(sel);
    }
    if (IsClass(child, "ScrollBar"))
      s.scrollPos = GetScrollPos(child, SB_CTL);
    c.controls[GetDlgCtrlID(child)] = s;
  }
  // A name used twice keeps the later state.
  p.checkpoints[name] = c;
  return true;
}

bool PictureCommand(const std::string& name, std::string* error) {
  HWND dialog = platform::user::ScriptDialog();
  if (dialog == nullptr) {
    *error = "no dialog to take a picture of";
    return false;
  }
  TheProbe().pictures[name] = DialogPicture(dialog);
  return true;
}

// The sunken frame of the upper area, inset as each of the program's dialogs has it.
void PaintPanel(HWND hwnd) {
  int bottom = 0;
  switch (TheProbe().templateId) {
    case IDD_UPDATE_RATE:
      bottom = 65;
      break;
    case IDD_WARN_BELL:
      bottom = 50;
      break;
    case IDD_ABOUT:
      bottom = 60;
      break;
    default:
      break;
  }
  if (bottom != 0) {
    PaintDialogFrame(hwnd, bottom);
    return;
  }
  // Even with nothing to draw, the paint must be begun and ended: that validates the window, and
  // without it WM_PAINT would keep coming.
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
}

}  // namespace

Probe& TheProbe() {
  static Probe probe;
  return probe;
}

LRESULT TestDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Probe& p = TheProbe();
  // Stored before the message is logged, because FocusId compares the focus with this handle.
  if (message == WM_INITDIALOG)
    p.dialog = hwnd;
  HWND from = nullptr;
  if (message == WM_COMMAND)
    from = GET_WM_COMMAND_HWND(wParam, lParam);
  else if (message == WM_CTLCOLOR)
    from = GET_WM_CTLCOLOR_HWND(wParam, lParam, message);
  else if (message == WM_HSCROLL)
    from = GET_WM_HSCROLL_HWND(wParam, lParam);
  const int fromId = from == nullptr ? -100 : from == hwnd ? 0 : GetDlgCtrlID(from);
  // Logged before anyone answers, so messages taken by the hook or the program's procedure are in
  // the record too.
  p.received.push_back(Received{message, wParam, lParam, FocusId(), fromId});
  LRESULT answer = 0;
  if (p.hook != nullptr && p.hook(hwnd, message, wParam, lParam, &answer))
    return answer;
  if (p.program != nullptr)
    return p.program(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG:
      return p.initAnswer;
    case WM_CLOSE:
      // Posted, so the command arrives as a message of its own after WM_CLOSE has returned. Its
      // lParam is 0 and names no window, so it is logged with fromId -100.
      PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      return TRUE;
    case WM_PAINT:
      PaintPanel(hwnd);
      return TRUE;
    case WM_CTLCOLOR:
      return AnswerControlColor(
          wParam, lParam, FaceFor(CTLCOLOR_DLG) | FaceFor(CTLCOLOR_STATIC) | FaceFor(CTLCOLOR_BTN));
    case WM_COMMAND: {
      const int id = GET_WM_COMMAND_ID(wParam, lParam);
      if (id != IDOK && id != IDCANCEL)
        return TRUE;
      // EndDialog is for dialogs run by DialogBox; one made by CreateDialog has to be destroyed.
      if (p.modeless) {
        DestroyWindow(hwnd);
        p.dialog = nullptr;
      } else {
        EndDialog(hwnd, id);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void DialogWalk::SetUp() {
  platform::user::ResetForTest(640, 480);
  // Assigns into the same static object, so a reference from TheProbe stays good while its
  // contents start afresh.
  TheProbe() = Probe{};
  platform::user::RegisterScriptCommand("check", CheckCommand);
  platform::user::RegisterScriptCommand("picture", PictureCommand);
  WNDCLASS wc = {};
  wc.lpfnWndProc = OwnerProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = "DialogOwner";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND owner = CreateWindow("DialogOwner", "Ovametric", WS_OVERLAPPEDWINDOW, 40, 30, 560, 420,
                            nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  ShowWindow(owner, SW_SHOWNORMAL);
  UpdateWindow(owner);
  ASSERT_NE(SetTimer(owner, kOwnerTimer, 1000, nullptr), 0u);
  ASSERT_NE(SetTimer(owner, 2, 1000, BlinkCallback), 0u);
  TheProbe().owner = owner;

  // A test that starts over within itself (a table of cases) gives back the brush it had.
  if (WindowState.FaceBrush != nullptr)
    DeleteObject(WindowState.FaceBrush);
  ResetDriveTable();
  ResetWindowState();
  MainWindow = owner;
  WindowState.FaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
}

void DialogWalk::TearDown() {
  // Catches a MakeProcInstance left without its FreeProcInstance.
  EXPECT_EQ(LiveProcInstances(), 0);
  DeleteObject(WindowState.FaceBrush);
  // SetUp deletes a face brush it finds set, so the deleted handle must not outlive this reset.
  ResetWindowState();
  ResetDriveTable();
}

void DialogWalk::RunCommand(void (*command)(HWND owner), const std::string& script) {
  platform::user::LoadScriptText(script, OVAMETRIC_BINARY_DIR);
  command(TheProbe().owner);
  EXPECT_EQ(platform::user::ScriptErrors(), "");
}

int DialogWalk::RunModal(int id, const std::string& script) {
  Probe& p = TheProbe();
  // Set before the dialog exists, because PaintPanel picks the frame's height by it during the
  // first paint.
  p.templateId = id;
  platform::user::LoadScriptText(script, OVAMETRIC_BINARY_DIR);
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(TestDialogProc), nullptr);
  // Returns after EndDialog, with the id given there: with the built-in answers, Escape yields
  // IDCANCEL, 2.
  const int result =
      DialogBox(resources::RegisterKovaResources(), MAKEINTRESOURCE(id), p.owner, instance);
  FreeProcInstance(instance);
  EXPECT_EQ(platform::user::ScriptErrors(), "");
  return result;
}

void DialogWalk::RunModeless(int id, const std::string& script) {
  Probe& p = TheProbe();
  p.templateId = id;
  p.modeless = true;
  platform::user::LoadScriptText(script, OVAMETRIC_BINARY_DIR);
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(TestDialogProc), nullptr);
  HWND dialog =
      CreateDialog(resources::RegisterKovaResources(), MAKEINTRESOURCE(id), p.owner, instance);
  ASSERT_NE(dialog, nullptr);
  // The pump of a program that keeps a modeless dialog: take what waits, the dialog first.
  for (;;) {
    MSG msg;
    // The window is tested before every fetch, since the message just handled may have destroyed
    // the dialog.
    while (IsWindow(dialog) && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    // A false WaitMessage ends the pump, which lets a script run out with the dialog still open.
    if (!IsWindow(dialog) || !WaitMessage())
      break;
  }
  if (IsWindow(dialog))
    DestroyWindow(dialog);
  FreeProcInstance(instance);
  EXPECT_EQ(platform::user::ScriptErrors(), "");
}

std::vector<Received> DialogWalk::Messages(UINT message) const {
  std::vector<Received> out;
  for (const Received& r : TheProbe().received)
    if (r.message == message)
      out.push_back(r);
  return out;
}

std::vector<Received> DialogWalk::Commands() const {
  return Messages(WM_COMMAND);
}

// A missing name fails the test without stopping it, and the caller gets an empty checkpoint to go
// on with. The reference points into the Probe, so it lasts until the next SetUp.
const Checkpoint& DialogWalk::At(const std::string& name) const {
  static const Checkpoint none;
  auto it = TheProbe().checkpoints.find(name);
  if (it == TheProbe().checkpoints.end()) {
    ADD_FAILURE() << "no checkpoint " << name;
    return none;
  }
  return it->second;
}

}  // namespace dialog_test

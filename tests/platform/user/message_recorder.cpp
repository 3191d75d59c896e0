/*
 * Records the messages that reach a test window and compares them with a table of expected ones.
 * The window procedure appends to one shared record, then lets a hook or DefWindowProc handle the
 * message. The two message loops note which message they are dispatching, and this is how the
 * procedure tells posted messages from sent ones. A test registers the class, makes a window, sets
 * a filter, runs a script and then checks the sequence. Registering again clears the record, the
 * filter and the hook, so those are set afterwards.
 */
#include "tests/platform/user/message_recorder.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "tests/platform/user/test_resources.h"

namespace user_test {

namespace {

std::vector<Recorded> record;
// An empty filter means that every message is recorded.
std::vector<UINT> only;
Hook hook = nullptr;
// Counts the RecorderProc calls now running, so a message sent while another is handled gets a
// greater depth.
int depth = 0;
// Points at the message a loop is handing to DispatchMessage, and is null outside that call.
const MSG* dispatching = nullptr;

// A message counts as posted when it is the outermost call and matches the window and number being
// dispatched. It is recorded before it is handled, so the messages its handling sends come after
// it in the record.
LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool posted = depth == 0 && dispatching != nullptr && dispatching->hwnd == hwnd &&
                      dispatching->message == message;
  if (only.empty() || std::find(only.begin(), only.end(), message) != only.end())
    record.push_back({hwnd, message, wParam, lParam, posted, depth});
  ++depth;
  LRESULT result = 0;
  bool handled = false;
  if (hook != nullptr)
    handled = hook(hwnd, message, wParam, lParam, &result);
  // A hook that returns true replaces the default handling, including the PostQuitMessage on
  // WM_DESTROY that ends the loop in RunScript.
  if (!handled) {
    if (message == WM_DESTROY)
      PostQuitMessage(0);
    result = DefWindowProc(hwnd, message, wParam, lParam);
  }
  --depth;
  return result;
}

}  // namespace

const char* MessageName(UINT message) {
  switch (message) {
// The macro turns the constant's name into both the case label and the returned text, so the two
// cannot differ.
#define NAME(m) \
  case m:       \
    return #m;
    NAME(WM_CREATE)
    NAME(WM_DESTROY)
    NAME(WM_MOVE)
    NAME(WM_SIZE)
    NAME(WM_ACTIVATE)
    NAME(WM_SETFOCUS)
    NAME(WM_KILLFOCUS)
    NAME(WM_ENABLE)
    NAME(WM_SETTEXT)
    NAME(WM_GETTEXT)
    NAME(WM_GETTEXTLENGTH)
    NAME(WM_PAINT)
    NAME(WM_CLOSE) NAME(WM_QUIT) NAME(WM_ERASEBKGND) NAME(WM_SHOWWINDOW) NAME(WM_CTLCOLOR)
        NAME(WM_GETMINMAXINFO) NAME(WM_WINDOWPOSCHANGING) NAME(WM_WINDOWPOSCHANGED)
            NAME(WM_NCCREATE) NAME(WM_NCDESTROY) NAME(WM_NCCALCSIZE) NAME(WM_NCHITTEST)
                NAME(WM_NCPAINT) NAME(WM_NCACTIVATE) NAME(WM_NCLBUTTONDOWN) NAME(WM_NCLBUTTONUP)
                    NAME(WM_KEYDOWN) NAME(WM_KEYUP) NAME(WM_CHAR) NAME(WM_SYSKEYDOWN)
                        NAME(WM_SYSKEYUP) NAME(WM_SYSCHAR) NAME(WM_COMMAND) NAME(WM_SYSCOMMAND)
                            NAME(WM_TIMER) NAME(WM_INITMENU) NAME(WM_INITMENUPOPUP)
                                NAME(WM_MENUSELECT) NAME(WM_LBUTTONDOWN) NAME(WM_LBUTTONUP)
                                    NAME(WM_QUERYOPEN) NAME(WM_USER)
#undef NAME
                                        default : return "?";
  }
}

std::vector<Recorded>& Record() {
  return record;
}

void ClearRecord() {
  record.clear();
}

void RecordOnly(std::vector<UINT> messages) {
  only = std::move(messages);
}

void SetHook(Hook h) {
  hook = h;
}

// Besides the class, this resets the record, filter, hook and depth, so nothing carries over from
// an earlier test.
void RegisterRecorder(bool withMenu) {
  WNDCLASS wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = RecorderProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.hInstance = RegisterTestResources();
  wc.lpszMenuName = withMenu ? kTestMenu : nullptr;
  wc.lpszClassName = "Recorder";
  RegisterClass(&wc);
  record.clear();
  only.clear();
  hook = nullptr;
  depth = 0;
}

HWND MakeRecorderWindow(int x, int y, int width, int height, DWORD style) {
  return CreateWindow("Recorder", "Recorder", style, x, y, width, height, nullptr, nullptr,
                      RegisterTestResources(), nullptr);
}

void RecorderWindows::SetUp() {
  platform::user::ResetForTest();
  RegisterRecorder(false);
}

HWND RecorderWindows::Make(int x, int y) {
  HWND h = MakeRecorderWindow(x, y, 200, 150);
  ShowWindow(h, SW_SHOWNORMAL);
  PumpWaiting();
  return h;
}

void PumpWaiting() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT has no window to go to, so it ends the pump and is not dispatched.
    if (msg.message == WM_QUIT)
      break;
    TranslateMessage(&msg);
    dispatching = &msg;
    DispatchMessage(&msg);
    dispatching = nullptr;
  }
}

// The added "stop" ends the session, and GetMessage then returns 0 for WM_QUIT. The windows may be
// closed by that time, so a test reads their state with a script verb before the end.
void RunScript(const std::string& script) {
  platform::user::LoadScriptText(script + "\nstop\n", ".");
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    dispatching = &msg;
    DispatchMessage(&msg);
    dispatching = nullptr;
  }
}

namespace {

// Each level of depth indents a line by two spaces, which shows what was sent during the handling
// of what.
std::string Describe(const std::vector<Recorded>& got) {
  std::ostringstream out;
  for (const Recorded& r : got)
    out << "  " << std::string(static_cast<size_t>(r.depth) * 2, ' ') << MessageName(r.message)
        << " (0x" << std::hex << r.message << std::dec << ")" << (r.posted ? " posted" : " sent")
        << " w=" << r.wParam << " l=" << r.lParam << "\n";
  return out.str();
}

std::string Describe(const std::vector<Expected>& want) {
  std::ostringstream out;
  for (const Expected& e : want)
    out << "  " << MessageName(e.message) << ((e.flags & kPosted) ? " posted" : " sent")
        << ((e.flags & kOptional) ? " optional" : "") << "\n";
  return out.str();
}

}  // namespace

// Walks the table and the filtered record side by side, with g at the next recorded message. A
// match moves both on, a missing optional row moves the table alone, and any other difference
// stops the walk.
void ExpectSequence(const std::vector<Expected>& expected, HWND hwnd, const char* what) {
  std::vector<Recorded> got;
  for (const Recorded& r : record)
    if (hwnd == nullptr || r.hwnd == hwnd)
      got.push_back(r);
  size_t g = 0;
  bool ok = true;
  std::string reason;
  for (size_t e = 0; e < expected.size() && ok; ++e) {
    const Expected& x = expected[e];
    // The bound on g is tested first, so a record shorter than the table gives a mismatch and no
    // read past its end.
    const bool matches = g < got.size() && got[g].message == x.message &&
                         got[g].posted == ((x.flags & kPosted) != 0) &&
                         ((x.flags & kWParam) == 0 || got[g].wParam == x.wParam) &&
                         ((x.flags & kLParam) == 0 || got[g].lParam == x.lParam);
    if (matches) {
      ++g;
    } else if ((x.flags & kOptional) == 0) {
      ok = false;
      reason =
          std::string("expected ") + MessageName(x.message) + " at position " + std::to_string(g);
    }
  }
  // Messages left over after the last row are an error too: three rows matched against four
  // recorded messages report position 3.
  if (ok && g != got.size()) {
    ok = false;
    reason = "unexpected " + std::string(MessageName(got[g].message)) + " at position " +
             std::to_string(g);
  }
  EXPECT_TRUE(ok) << what << ": " << reason << "\nrecorded:\n"
                  << Describe(got) << "expected:\n"
                  << Describe(expected);
}

}  // namespace user_test
